// SPDX-License-Identifier: GPL-3.0-or-later
// A 16-bit signed integer whose arithmetic detects overflow.
//
// Atomic numbers, indices and counters are 16-bit integers throughout the program. Every
// operation that leaves -32768..32767, and every construction from a value outside it, raises the
// Overflow run-time error instead of wrapping round.
#pragma once

#include "runtime_error.h"

#include <compare>
#include <cstdint>

namespace platform {

class Integer {
public:
    constexpr Integer() noexcept = default;
    // Implicit, so that literals and plain ints read naturally; out-of-range values raise Overflow.
    constexpr Integer(int value)
        : value_(narrow(value))
    {
    }

    constexpr std::int16_t value() const noexcept { return value_; }

    friend constexpr Integer operator+(Integer a, Integer b)
    {
        return Integer(a.value_ + b.value_);
    }
    friend constexpr Integer operator-(Integer a, Integer b)
    {
        return Integer(a.value_ - b.value_);
    }
    friend constexpr Integer operator*(Integer a, Integer b)
    {
        return Integer(a.value_ * b.value_);
    }
    constexpr Integer& operator+=(Integer b) { return *this = *this + b; }
    constexpr Integer& operator-=(Integer b) { return *this = *this - b; }

    friend constexpr bool operator==(Integer, Integer) noexcept = default;
    friend constexpr auto operator<=>(Integer, Integer) noexcept = default;

private:
    static constexpr std::int16_t narrow(int value)
    {
        if (value < INT16_MIN || value > INT16_MAX) {
            throw RuntimeError(ErrorNumber::Overflow);
        }
        return static_cast<std::int16_t>(value);
    }

    std::int16_t value_ = 0;
};

} // namespace platform
