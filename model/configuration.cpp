// SPDX-License-Identifier: GPL-3.0-or-later
#include "configuration.h"

#include "module1.h"

namespace model {
namespace {

// Up to `length` characters of `text` from 1-based `position`; fewer, or none, past its end.
std::string_view mid(std::string_view text, Integer position, std::size_t length)
{
    const auto start = static_cast<std::size_t>(position.value() - 1);
    return start < text.size() ? text.substr(start, length) : std::string_view{};
}

} // namespace

Integer SubshellCapacity(std::string_view letter)
{
    if (letter == "s") {
        return 2;
    }
    if (letter == "p") {
        return 6;
    }
    if (letter == "d") {
        return 10;
    }
    return 14;
}

ElectronConfiguration BuildConfiguration(Integer Z)
{
    using namespace Module1;

    // The largest noble gas strictly below Z; a noble gas is never its own core.
    CoreZ = 0;
    for (Integer j = 6; j >= 1; j -= 1) {
        if (NobleGasZ(j) < Z) {
            CoreZ = NobleGasZ(j);
            break;
        }
    }
    Integer remaining = Z - CoreZ;
    const std::string& order = SubshellOrder(PeriodOf(Z));

    ElectronConfiguration result;
    Integer position = 1;
    for (ConfigurationSlot& slot : result.Slots) {
        const std::string_view label = mid(order, position, 2);
        label.copy(slot.Subshell.data(), slot.Subshell.size());
        const Integer capacity = SubshellCapacity(mid(order, position + 1, 1));
        ++result.SlotCount;
        if (capacity < remaining) {
            slot.Count = capacity;
            position += 2;
            remaining -= capacity;
        } else {
            // An exactly full subshell ends the configuration too: no empty slot follows it.
            slot.Count = remaining;
            break;
        }
    }
    return result;
}

} // namespace model
