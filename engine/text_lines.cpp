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
  bytes = bytes.substr(0, bytes.find('\0'));  // npos keeps all
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 32);
  // Whole runs between breaks are copied at once: texts of many megabytes
  // are loaded, and a byte-by-byte append costs several times as much.
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p != end) {
    const char* brk = p;
    while (brk != end && *brk != '\r' && *brk != '\n') ++brk;
    text.append(p, brk);
    if (brk == end) break;
    text += kLineBreak;
    p = brk + (*brk == '\r' && brk + 1 != end && brk[1] == '\n' ? 2 : 1);
  }
  return text;
}

}  // namespace tessaplex
