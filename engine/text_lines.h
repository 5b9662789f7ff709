// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line rules of the program's text fields, and the rules by which a
// file's bytes become a field's text. A field's text is Windows-1252 bytes
// whose line breaks are CR LF.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessaplex {

inline constexpr std::string_view kLineBreak = "\r\n";

// Calls f(line) for each line of a field's text, in order. Lines are the
// pieces between CR LF breaks, but a break at the very end starts no new
// line: "" has no lines, "\r\n" one empty line, "A" and "A\r\n" the line "A".
// A lone CR or LF is part of its line.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t brk = text.find(kLineBreak, begin);
    if (brk == std::string_view::npos) {
      f(text.substr(begin));
      return;
    }
    f(text.substr(begin, brk - begin));
    begin = brk + kLineBreak.size();
  }
}

// The lines of a field's text (see ForEachLine).
std::vector<std::string> SplitLines(std::string_view text);

// Whether a field's text has at least one line, i.e. is not empty.
inline bool HasLines(std::string_view text) noexcept { return !text.empty(); }

// The lines joined with nothing between them: the key of the key field, or
// the text that key reconstruction compares. Same as the text without its
// CR LF breaks.
[[nodiscard]] std::string JoinLines(std::string_view text);

// Adds line s to a field's text: when the text is empty or ends with a
// break, s and CR LF are appended; otherwise CR LF and s.
void AddLine(std::string& text, std::string_view s);

// A field's text made of these lines, as Clear followed by AddLine for each.
std::string TextFromLines(const std::vector<std::string>& lines);

// Turns a file's bytes into field text piece by piece, by the rules of
// TextFromFileBytes, so a file of any size can be read in blocks: a CR LF
// pair split between two pieces is one break.
class FileTextDecoder {
 public:
  // Appends the field text of the next piece of the file to `text`.
  // Returns false once the text has ended at a 00 byte (this piece's or an
  // earlier one's); bytes from there on are ignored. O(|bytes|).
  bool Append(std::string_view bytes, std::string& text);

 private:
  bool ended_ = false;
  bool after_cr_ = false;  // the last byte taken was a CR, already made CR LF
};

// The field text of a loaded file's bytes: the text ends at the first 00
// byte; each CR LF, lone CR and lone LF becomes CR LF (LF then CR counts as
// two breaks); nothing is added at the end. O(n).
[[nodiscard]] std::string TextFromFileBytes(std::string_view bytes);

}  // namespace tessaplex
