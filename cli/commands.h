#pragma once
// The five commands of tessaplex-cli on top of the cipher engine.

#include <string>

#include "cli/command_line.h"

namespace tessaplex::cli {

// Runs `request` and returns the bytes to write (Windows-1252): for encrypt
// and decrypt the code file that the window's Speichern would write after
// Start, for reconstruct and key the key word with CR LF, for alphabet the
// plain and the code alphabet, each with CR LF. Reads its input files but
// writes nothing. Throws Failure (kExitFailure) with the program's message:
// a start number, length or seed that is not an integer, a key too long,
// a file that cannot be read, an empty input, an empty key, texts of
// different lengths, a character that Windows-1252 lacks.
std::string RunCommand(const Request& request);

}  // namespace tessaplex::cli
