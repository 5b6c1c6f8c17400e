// SPDX-License-Identifier: GPL-3.0-or-later
// A 16-bit signed integer whose arithmetic detects overflow.
//
// Atomic numbers, indices and counters are 16-bit integers throughout the program. Every
// operation that leaves -32768..32767, and every construction from a value outside it, raises the
// Overflow run-time error instead of wrapping round. Any integer type is checked as it is, before
// it is narrowed; floating point is not accepted, since a fraction has no 16-bit value.
#pragma once

#include "runtime_error.h"

#include <compare>
#include <concepts>
#include <cstdint>
#include <utility>

namespace platform {

// The integer types std::in_range compares exactly: no bool, no character types.
template <typename T>
concept StandardInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                          !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> &&
                          !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

class Integer {
public:
    constexpr Integer() noexcept = default;
    // Implicit, so that literals and plain ints read naturally; out-of-range values raise Overflow.
    template <StandardInteger T>
    constexpr Integer(T value)
        : value_(narrow(value))
    {
    }
    template <std::floating_point T> Integer(T) = delete;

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
    template <typename T> static constexpr std::int16_t narrow(T value)
    {
        if (!std::in_range<std::int16_t>(value)) {
            throw RuntimeError(ErrorNumber::Overflow);
        }
        return static_cast<std::int16_t>(value);
    }

    std::int16_t value_ = 0;
};

} // namespace platform
