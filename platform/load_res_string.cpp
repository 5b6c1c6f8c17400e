// SPDX-License-Identifier: GPL-3.0-or-later
#include "load_res_string.h"

#include "runtime_error.h"
#include "string_table.h"

namespace platform {

// Copies the table's view into a string of its own; an empty view, as for 105 or 224, throws with
// the id as detail.
std::string LoadResString(Integer id)
{
    const std::string_view text = resources::stringTableEntry(id.value());
    if (text.empty()) {
        throw RuntimeError(ErrorNumber::ResourceNotFound, std::to_string(id.value()));
    }
    return std::string(text);
}

} // namespace platform
