// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tessaplex-cli analyse: breaks a cipher text without its key.

#include "cli/invocation.h"

namespace tessaplex::cli {

// Throws UsageError for analysis options that do not go together: a start
// number search in a normal alphabet, or together with -s or
// --generated-key; --all-states without --generated-key; extended-random
// with neither -s nor a search.
void CheckAnalyseOptions(const Invocation& invocation);

// Reads the input, runs the analysis (on the start of a long text, which
// the report then says), writes the report or JSON to
// standard output, progress of long searches to standard error and, with
// -o, the best key as a key file. Ctrl+C stops the search: the report
// shows the best so far, the -o file keeps what it had, and Failure
// (kExitFailure) says it was stopped. Throws Failure (kExitFailure) with a
// German message when the input is refused (nothing to process, too few
// alphabet characters, a start number line that does not parse, a bad
// number or range) or when no key was found (with --generated-key: when no
// state's key stands out), the -o file then untouched; throws Error for
// files that cannot be read or written.
void RunAnalyse(const Invocation& invocation);

}  // namespace tessaplex::cli
