// SPDX-License-Identifier: GPL-3.0-or-later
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

bool FileTextDecoder::Append(std::string_view bytes, std::string& text) {
  if (ended_) return false;
  const std::size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) {
    bytes = bytes.substr(0, nul);
    ended_ = true;
  }
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  // The LF of a CR LF pair whose CR ended the last piece.
  if (after_cr_ && p != end && *p == '\n') ++p;
  if (p != end) after_cr_ = false;
  text.reserve(text.size() + static_cast<std::size_t>(end - p) + static_cast<std::size_t>(end - p) / 32 + 2);
  // Whole runs between breaks are copied at once: texts of many megabytes
  // are loaded, and a byte-by-byte append costs several times as much.
  while (p != end) {
    const char* brk = p;
    while (brk != end && *brk != '\r' && *brk != '\n') ++brk;
    text.append(p, brk);
    if (brk == end) break;
    text += kLineBreak;
    if (*brk == '\r') {
      if (brk + 1 == end) {
        after_cr_ = true;
        break;
      }
      if (brk[1] == '\n') ++brk;
    }
    p = brk + 1;
  }
  return !ended_;
}

std::string TextFromFileBytes(std::string_view bytes) {
  std::string text;
  FileTextDecoder().Append(bytes, text);
  return text;
}

}  // namespace tessaplex
