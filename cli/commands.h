// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of tessaplex-cli on top of the cipher engine.

#include <string>

#include "cli/command_line.h"

namespace tessaplex::cli {

// Runs `request` and writes its result to the request's output (Windows-1252,
// or UTF-8 with --utf8): for encrypt and decrypt the code file that the
// window's Speichern would write after Start, for reconstruct and key the
// key word with CR LF, for alphabet the plain and the code alphabet, each
// with CR LF. Throws Failure (kExitFailure) with the program's message,
// before anything is written: a start number, length or seed that is not an
// integer, a key too long, an empty input, an empty key, texts of different
// lengths, a character that Windows-1252 lacks. Throws Error for a file that
// cannot be opened, read, created or written; an output file then keeps
// what it had, while standard output or a device keeps what was written.
void RunCommand(const Request& request);

}  // namespace tessaplex::cli
