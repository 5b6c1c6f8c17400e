// SPDX-License-Identifier: GPL-3.0-or-later
// A fixed-size array with declared bounds, indexed from `First` to `Last` inclusive.
//
// The program's global tables are declared 1-based (atomic number 1 is entry 1). An index outside
// the declared bounds raises the "Subscript out of range" run-time error; it is never a silent
// read or write. Elements start value-initialised: zeros and empty texts.
#pragma once

#include "integer.h"
#include "runtime_error.h"

#include <array>
#include <cstddef>

namespace platform {

template <typename T, int First, int Last> class BoundedArray {
    static_assert(First <= Last);

public:
    static constexpr int first = First;
    static constexpr int last = Last;
    static constexpr std::size_t size = static_cast<std::size_t>(Last - First + 1);

    constexpr BoundedArray() = default;
    // Entry First takes items[0], and so on: for constant tables.
    constexpr explicit BoundedArray(const std::array<T, size>& items)
        : items_(items)
    {
    }

    constexpr T& operator()(Integer index) { return items_[offset(index)]; }
    constexpr const T& operator()(Integer index) const { return items_[offset(index)]; }

private:
    static constexpr std::size_t offset(Integer index)
    {
        const int i = index.value();
        if (i < First || i > Last) {
            throw RuntimeError(ErrorNumber::SubscriptOutOfRange);
        }
        return static_cast<std::size_t>(i - First);
    }

    std::array<T, size> items_{};
};

} // namespace platform
