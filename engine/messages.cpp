// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/messages.h"

#include <optional>
#include <stdexcept>

#include "engine/cp1252.h"

namespace tessaplex::messages {

std::string Windows1252Of(std::string_view utf8) {
  std::optional<std::string> bytes = cp1252::FromUtf8(utf8);
  if (!bytes) throw std::invalid_argument("message without a Windows-1252 form");
  return *std::move(bytes);
}

std::string Filled(std::string_view pattern_utf8, std::initializer_list<std::string_view> values,
                   std::string (*to_output)(std::string_view utf8)) {
  std::string message;
  const std::string_view* value = values.begin();
  for (std::size_t at = pattern_utf8.find("{}"); at != std::string_view::npos; at = pattern_utf8.find("{}")) {
    // A pattern's count is checked when it is built, and the values' count
    // when it is filled: more places than values cannot be.
    if (value == values.end()) throw std::invalid_argument("message with more places than values");
    message += to_output(pattern_utf8.substr(0, at));
    message += *value++;
    pattern_utf8.remove_prefix(at + 2);
  }
  return message + to_output(pattern_utf8);
}

std::string WithClosingPeriod(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
    message.push_back('.');
  }
  return message;
}

}  // namespace tessaplex::messages
