// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cipher commands of tessaplex-cli on top of the engine: their runs
// and the checks of their command lines, as the command table names them.
//
// Each run writes its result to the invocation's output (Windows-1252, or
// UTF-8 with --utf8): for encrypt and decrypt the code file that the
// window's Speichern would write after Start, for reconstruct and key the
// key word with CR LF, for alphabet the plain and the code alphabet, each
// with CR LF. It throws Failure (kExitFailure) with the program's message,
// before anything is written: a start number, length or seed that is not an
// integer, a key too long, an empty input, an empty key, texts of different
// lengths, a character that Windows-1252 lacks. It throws Error for a file
// that cannot be opened, read, created or written; an output file then
// keeps what it had, while standard output or a device keeps what was
// written.

#include "cli/invocation.h"

namespace tessaplex::cli {

void RunEncrypt(const Invocation& invocation);
void RunDecrypt(const Invocation& invocation);
void RunReconstruct(const Invocation& invocation);
void RunKey(const Invocation& invocation);
void RunAlphabet(const Invocation& invocation);

// encrypt and decrypt: throws UsageError unless exactly one of -k and
// --key-file is given.
void CheckKeyWordGiven(const Invocation& invocation);
// key: throws UsageError when -n is missing, or is an integer below 1 (a
// key of no characters is no key; a length that is no integer is refused
// when the command runs, with the window's message).
void CheckKeyLength(const Invocation& invocation);

}  // namespace tessaplex::cli
