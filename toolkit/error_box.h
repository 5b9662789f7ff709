// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error box, and the wrapper that runs a command so that any error
// raised inside it ends the command and is shown there.

#include <exception>
#include <functional>
#include <string>

namespace tessaplex {

// Shows `message_cp1252` (Windows-1252) by the closing-period rule
// (messages::WithClosingPeriod) in a
// modal box with the error icon, the application title as caption and
// "OK", owned by the active window; every window of the program is
// disabled while it is open. Afterwards the window that was active before
// is activated again.
void ShowErrorBox(const std::string& message_cp1252);

// The message a failure shows (Windows-1252, without the closing period):
// a tessaplex::Error's own, "Zu wenig Arbeitsspeicher" for lack of
// memory, any other exception's text after "Interner Fehler: ", and
// "Interner Fehler" alone for an exception of no standard type. `failure`
// must not be null.
[[nodiscard]] std::string FailureMessage(const std::exception_ptr& failure);

// Runs `command`. Anything thrown by it ends it and is shown in the error
// box by FailureMessage: a tessaplex::Error its message, running out of
// memory "Zu wenig Arbeitsspeicher", any other standard exception its text
// after "Interner Fehler: ", anything else "Interner Fehler". What the
// command changed before it failed stays changed. Never throws.
void RunWithErrorBox(const std::function<void()>& command);

}  // namespace tessaplex
