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

std::string Windows1252Of(std::string_view pattern_utf8, std::string_view value_cp1252) {
  const std::size_t at = pattern_utf8.find("%s");
  if (at == std::string_view::npos) return Windows1252Of(pattern_utf8);
  return Windows1252Of(pattern_utf8.substr(0, at)) + std::string(value_cp1252) +
         Windows1252Of(pattern_utf8.substr(at + 2));
}

std::string WithClosingPeriod(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
    message.push_back('.');
  }
  return message;
}

}  // namespace tessaplex::messages
