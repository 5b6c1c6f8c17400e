// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one kind of run-time error.
//
// The program has no error handling of its own: an index outside an array's bounds, a 16-bit
// overflow or a missing string-table text is a run-time error that is reported to the user and
// ends the program. RuntimeError carries the error's number and its Croatian message, so that the
// report can say what went wrong in the user's language.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

enum class ErrorNumber : int {
    Overflow = 6,
    SubscriptOutOfRange = 9,
    ResourceNotFound = 326,
};

class RuntimeError : public std::runtime_error {
public:
    // The standard message of `number`; `detail` fills the message's placeholder where it has one
    // (the missing resource's id).
    explicit RuntimeError(ErrorNumber number, std::string_view detail = {});

    ErrorNumber number() const noexcept { return number_; }
    // The whole report as the user reads it: "Pogreška u izvođenju '6':\n\nPreljev".
    std::string report() const;

private:
    ErrorNumber number_;
};

// The standard Croatian message of an error number, with `detail` in its placeholder.
std::string errorMessage(ErrorNumber number, std::string_view detail = {});

} // namespace platform
