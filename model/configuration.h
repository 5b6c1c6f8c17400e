// SPDX-License-Identifier: GPL-3.0-or-later
// The outer electron configuration of an element, as the info panel shows it.
//
// BuildConfiguration finds the noble-gas core below Z and fills the subshells of Z's period in
// the order SubshellOrder gives, each up to its capacity and the last with what remains. There are
// no per-element exceptions. The result holds one to four slots by value, so building one
// allocates nothing.
#pragma once

#include "integer.h"

#include <array>
#include <span>
#include <string_view>

namespace model {

using platform::Integer;

struct ConfigurationSlot {
    // A shell digit and a subshell letter, e.g. "3d".
    std::array<char, 2> Subshell{};
    // Electrons in the subshell: 1 up to its capacity.
    Integer Count;

    std::string_view subshell() const { return {Subshell.data(), Subshell.size()}; }
    friend bool operator==(const ConfigurationSlot&, const ConfigurationSlot&) = default;
};

struct ElectronConfiguration {
    static constexpr int kMaxSlots = 4;

    // Slots 0..SlotCount-1 in filling order; the rest stay empty.
    std::array<ConfigurationSlot, kMaxSlots> Slots{};
    int SlotCount = 0;

    std::span<const ConfigurationSlot> used() const
    {
        return std::span(Slots).first(static_cast<std::size_t>(SlotCount));
    }
    friend bool operator==(const ElectronConfiguration&, const ElectronConfiguration&) = default;
};

// Capacity of a subshell by its letter: "s" 2, "p" 6, "d" 10, anything else 14.
Integer SubshellCapacity(std::string_view letter);

// Defined for Z 1..109 once the shell tables are filled; anything else raises "Subscript out of
// range" before a slot is produced. Leaves the core in Module1::CoreZ.
ElectronConfiguration BuildConfiguration(Integer Z);

} // namespace model
