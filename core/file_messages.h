// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file layer's own use of the program's messages, shared by its units:
// how a file name appears in a message and the write error. Not for use
// outside core/ (core/text_file.h is the public side).

#include <QString>
#include <string>
#include <string_view>

#include "engine/messages.h"

namespace tessaplex::file_internal {

// The file name as the messages show it: native separators, Windows-1252
// bytes, "?" for each character that Windows-1252 cannot show.
[[nodiscard]] std::string NameForMessage(const QString& path);

// Throws Error "Stream-Schreibfehler".
[[noreturn]] void ThrowWriteError();

// Throws Error "Stream-Schreibfehler: WHY" with the message `why_utf8`
// (engine/messages.h).
[[noreturn]] void ThrowWriteErrorBecause(std::string_view why_utf8);
// The same with the message `why` and `value_cp1252` in its place.
[[noreturn]] void ThrowWriteErrorBecause(const messages::Pattern<1>& why, std::string_view value_cp1252);

}  // namespace tessaplex::file_internal
