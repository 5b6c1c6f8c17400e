// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime_error.h"

namespace platform {

// Builds the error texts a user reads: the constructor stores errorMessage()'s result as what(),
// and report() puts the error's number in front of it. Of the messages, only ResourceNotFound's
// uses the detail; the others ignore it.
std::string errorMessage(ErrorNumber number, std::string_view detail)
{
    switch (number) {
    case ErrorNumber::Overflow:
        return "Preljev";
    case ErrorNumber::SubscriptOutOfRange:
        return "Indeks izvan raspona";
    case ErrorNumber::ResourceNotFound:
        return "Resurs s identifikatorom '" + std::string(detail) + "' nije pronađen";
    }
    // Reached only by a value cast to ErrorNumber that matches no enumerator.
    return "Nepoznata pogreška";
}

RuntimeError::RuntimeError(ErrorNumber number, std::string_view detail)
    : std::runtime_error(errorMessage(number, detail))
    , number_(number)
{
}

std::string RuntimeError::report() const
{
    return "Pogreška u izvođenju '" + std::to_string(static_cast<int>(number_)) + "':\n\n" + what();
}

} // namespace platform
