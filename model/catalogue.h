// SPDX-License-Identifier: GPL-3.0-or-later
// The element catalogue: symbol, Croatian name and relative atomic mass text of elements 1..103.
//
// Names and mass texts come from the string table on every call; nothing is cached, parsed or
// converted, so a mass text keeps its decimal comma whatever the user's locale. Symbols are the
// captions of the element buttons and are fixed when the main window is built.
#pragma once

#include "integer.h"

#include <string>
#include <string_view>

namespace model {

using platform::Integer;

inline constexpr int kFirstElement = 1;
inline constexpr int kLastElement = 103;
// Mass texts sit in the string table at the atomic number plus this offset.
inline constexpr int MASS_ID_OFFSET = 109;

// "H", "He", ... "Lr"; another Z raises "Subscript out of range".
std::string_view ElementSymbol(Integer Z);
// String-table text Z, e.g. "željezo" for 26.
std::string ElementName(Integer Z);
// String-table text Z + MASS_ID_OFFSET (sum checked for overflow), e.g. "55,85" or "(97)".
std::string MassText(Integer Z);

} // namespace model
