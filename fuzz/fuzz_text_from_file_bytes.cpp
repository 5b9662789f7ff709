// SPDX-License-Identifier: GPL-3.0-or-later
// The reading rules for a loaded file: the text ends at the first 00 byte
// and every kind of line break becomes CR LF. Checked against a small
// model and against the field's line rules.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text_lines.h"
#include "fuzz_input.h"

namespace {

using tessaplex::fuzz::Check;

std::string Model(std::string_view bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      continue;  // the LF that follows makes the break
    }
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      text += "\r\n";
    } else {
      text += bytes[i];
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = tessaplex::TextFromFileBytes(bytes);

  Check(text.find('\0') == std::string::npos, "a 00 byte in the text");
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') Check(i + 1 < text.size() && text[i + 1] == '\n', "a CR without its LF");
    if (text[i] == '\n') Check(i > 0 && text[i - 1] == '\r', "an LF without its CR");
  }
  Check(text == Model(bytes), "differs from the reading rules");
  Check(tessaplex::TextFromFileBytes(text) == text, "reading the text again changes it");

  // The lines rejoin to the text: with CR LF between them (and after the
  // last when the text ends with a break), and with nothing between them
  // to JoinLines.
  const auto lines = tessaplex::SplitLines(text);
  std::string with_breaks;
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Check(lines[i].find_first_of("\r\n") == std::string::npos, "a break inside a line");
    if (i > 0) with_breaks += "\r\n";
    with_breaks += lines[i];
    joined += lines[i];
  }
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) with_breaks += "\r\n";
  Check(with_breaks == text, "lines do not rejoin to the text");
  Check(tessaplex::JoinLines(text) == joined, "JoinLines differs from the lines");
  return 0;
}
