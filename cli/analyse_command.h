// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tessaplex-cli analyse: breaks a cipher text without its key.

#include "cli/command_line.h"

namespace tessaplex::cli {

// Reads the input, runs the analysis (Ctrl+C stops it cleanly), writes the
// report or JSON to standard output, progress of long searches to standard
// error and, with -o, the best key as a key file. Throws Failure
// (kExitFailure) with a German message when the input is refused (nothing
// to process, too few alphabet characters, a start number line that does
// not parse, a bad number or range) or when no key was found (with
// --generated-key: when no state's key stands out); throws Error
// for files that cannot be read or written.
void RunAnalyse(const Request& request);

}  // namespace tessaplex::cli
