// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's error type. The engine never prints or shows anything: a
// failure is thrown as an Error whose message is the program's own text,
// in Windows-1252 bytes, ready for the error box or the terminal.

#include <stdexcept>
#include <string>

namespace tessaplex {

class Error : public std::runtime_error {
 public:
  explicit Error(std::string message_cp1252)
      : std::runtime_error(message_cp1252), message_(std::move(message_cp1252)) {}

  // The message in Windows-1252 bytes, without the closing "." that the
  // error box adds.
  const std::string& message() const noexcept { return message_; }

 private:
  std::string message_;
};

// A typed text that is not an integer by the start number syntax.
class NotAnInteger : public Error {
 public:
  using Error::Error;
};

}  // namespace tessaplex
