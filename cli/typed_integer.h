// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers typed on the command line, read by the window's rules.

#include <QString>
#include <cstdint>

namespace tessaplex::cli {

// The integer `text` stands for, by the engine's ParseInteger (decimal or
// hexadecimal with $, x or 0x, 32 bits). Throws Failure (kExitFailure)
// with "'<text>' ist kein gültiger Integerwert." when it is none, and
// naming `what` (for example "Startzahl") when the text holds a character
// that Windows-1252 lacks.
[[nodiscard]] std::int32_t TypedInteger(const QString& text, const QString& what);

}  // namespace tessaplex::cli
