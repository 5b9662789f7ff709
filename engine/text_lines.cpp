#include "engine/text_lines.h"

namespace tessaplex {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

std::string JoinLines(std::string_view text) {
  std::string joined;
  joined.reserve(text.size());
  ForEachLine(text, [&](std::string_view line) { joined += line; });
  return joined;
}

void AddLine(std::string& text, std::string_view s) {
  const bool ends_with_break =
      text.size() >= kLineBreak.size() && std::string_view(text).substr(text.size() - 2) == kLineBreak;
  if (text.empty() || ends_with_break) {
    text += s;
    text += kLineBreak;
  } else {
    text += kLineBreak;
    text += s;
  }
}

std::string TextFromLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) AddLine(text, line);
  return text;
}

std::string TextFromFileBytes(std::string_view bytes) {
  const std::size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 32);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r') {
      text += kLineBreak;
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      text += kLineBreak;
    } else {
      text.push_back(c);
    }
  }
  return text;
}

}  // namespace tessaplex
