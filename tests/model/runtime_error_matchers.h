// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: run `call` and return the number of the run-time error it raised.
#pragma once

#include "runtime_error.h"

#include <gtest/gtest.h>

#include <optional>

template <typename Call> std::optional<platform::ErrorNumber> raisedError(Call&& call)
{
    try {
        call();
    } catch (const platform::RuntimeError& error) {
        return error.number();
    }
    return std::nullopt;
}
