// SPDX-License-Identifier: GPL-3.0-or-later
// Run-time errors that escape an event handler.
//
// The program installs no error handler of its own. An error escaping a handler must not unwind
// through the toolkit, so every handler runs through raiseEvent(): the error is shown to the user
// in a message box, written to standard error, and the program ends with a non-zero status.
// connectEvent() joins a control's signal to its handler that way.
#pragma once

#include "runtime_error.h"

#include <QObject>

#include <functional>
#include <iosfwd>
#include <type_traits>
#include <utility>

namespace platform {

inline constexpr int kRuntimeErrorExitStatus = 1;

// Shows `error` (message box and standard error) and ends the program.
void reportRuntimeError(const RuntimeError& error);

// Where the report's text goes besides the message box; standard error unless a test redirects it.
void setErrorStream(std::ostream* stream);

// Calls `handler()`; a RuntimeError escaping it is reported and ends the program.
// Returns false when that happened.
template <typename Handler> bool raiseEvent(Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const RuntimeError& error) {
        reportRuntimeError(error);
        return false;
    }
}

namespace detail {
// The handler receives the signal's arguments, or none when it takes none. A function rather than
// a branch between two lambdas: clang 14 checks a lambda in the discarded branch all the same.
template <typename Receiver, typename Handler, typename... Arguments>
void callHandler(Receiver* receiver, Handler handler, const Arguments&... arguments)
{
    if constexpr (std::is_invocable_v<Handler, Receiver*, const Arguments&...>) {
        std::invoke(handler, receiver, arguments...);
    } else {
        std::invoke(handler, receiver);
    }
}
} // namespace detail

// Connects `signal` of `sender` to the member function `handler` of `receiver`, run through
// raiseEvent(). The handler receives the signal's arguments, or none when it takes none (a
// menu command's handler has no use for the `checked` of QAction::triggered).
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection connectEvent(const Sender* sender, Signal signal, Receiver* receiver,
                                     Handler handler)
{
    return QObject::connect(
        sender, signal, receiver, [receiver, handler](const auto&... arguments) {
            raiseEvent([&] { detail::callHandler(receiver, handler, arguments...); });
        });
}

} // namespace platform
