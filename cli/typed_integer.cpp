// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/typed_integer.h"

#include "cli/failure.h"
#include "cli/text_io.h"
#include "engine/cp1252.h"
#include "engine/error.h"
#include "engine/messages.h"
#include "engine/random.h"

namespace tessaplex::cli {

// Converts the text to Windows-1252 and parses that; a NotAnInteger becomes a Failure with
// kExitFailure, while a Failure from FromCommandLine already names `what` and passes through
// unchanged.
std::int32_t TypedInteger(const QString& text, const QString& what) {
  try {
    return ParseInteger(FromCommandLine(text, what));
  } catch (const NotAnInteger& error) {
    throw Failure(kExitFailure, messages::WithClosingPeriod(cp1252::ToUtf8(error.message())));
  }
}

}  // namespace tessaplex::cli
