// SPDX-License-Identifier: GPL-3.0-or-later
// The shell tables: the global data the electron configuration is computed from.
//
// NobleGasZ, PeriodOf and SubshellOrder are constants of the program, filled once by
// FillShellTables() when the main window loads and never changed afterwards. Until then they hold
// zeros and empty texts, as the program starts. CoreZ is the noble-gas core of the configuration
// built last; BuildConfiguration overwrites it on every call and nothing else reads it.
#pragma once

#include "bounded_array.h"
#include "integer.h"

#include <string>

namespace Module1 {

using platform::BoundedArray;
using platform::Integer;

// Entry i: the atomic number of the noble gas that closes period i.
extern BoundedArray<Integer, 1, 6> NobleGasZ;
extern Integer CoreZ;
// Entry Z: the period (1..7) of atomic number Z; sized beyond the 103 buttons.
extern BoundedArray<Integer, 1, 109> PeriodOf;
// Entry p: the filling order of period p's subshells, four two-character labels such as "4s3d4p5s".
extern BoundedArray<std::string, 1, 7> SubshellOrder;

// Sets PeriodOf(i) = period for i = first..last in ascending order; writes nothing if first > last.
void FillPeriod(Integer first, Integer last, Integer period);

// The filling sequence: noble gases, the seven period ranges, the seven subshell orders. Runs once,
// before the first configuration is built; it needs no window.
void FillShellTables();

} // namespace Module1
