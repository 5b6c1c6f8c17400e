// SPDX-License-Identifier: GPL-3.0-or-later
// LoadResString: the numbered text of the program's own string table.
//
// The table is compiled into the program (see resources/string_table.h). An id without a text is
// the ResourceNotFound run-time error. The result is a new UTF-8 string owned by the caller.
#pragma once

#include "integer.h"

#include <string>

namespace platform {

std::string LoadResString(Integer id);

} // namespace platform
