// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How tessaplex-cli ends when it cannot do what was asked: a message for
// standard error and the exit status that scripts test.

#include <stdexcept>
#include <string>

namespace tessaplex::cli {

enum ExitStatus : int {
  kExitSuccess = 0,
  kExitFailure = 1,  // the input, a file or a typed number was refused
  kExitUsage = 2,    // the command line itself is wrong
};

// A refusal. The message is UTF-8 text in the program's own words.
class Failure : public std::runtime_error {
 public:
  Failure(ExitStatus status, const std::string& message_utf8) : std::runtime_error(message_utf8), status_(status) {}

  ExitStatus status() const noexcept { return status_; }

 private:
  ExitStatus status_;
};

}  // namespace tessaplex::cli
