// SPDX-License-Identifier: GPL-3.0-or-later
// Raw access to the compiled-in string table. The program reads it through
// platform::LoadResString, which turns an empty slot into the run-time error.
#pragma once

#include <string_view>

namespace resources {

// Fourteen blocks of sixteen strings: ids 0..223.
inline constexpr int kStringTableSize = 14 * 16;

// The text stored under `id`, or an empty view where the slot is empty or outside the table.
std::string_view stringTableEntry(int id) noexcept;

} // namespace resources
