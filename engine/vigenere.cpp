#include "engine/vigenere.h"

#include <stdexcept>

#include "engine/text_lines.h"

namespace tessaplex {

Transformer::Transformer(const AlphabetPair& pair, std::string_view key, Direction direction)
    : direction_(direction),
      n_(static_cast<std::uint32_t>(pair.plain.size())),
      plain_(pair.plain),
      code_twice_(pair.code + pair.code),
      plain_pos_(pair.plain),
      code_pos_(pair.code) {
  if (key.empty()) throw std::invalid_argument("Transformer: empty key");
  if (pair.plain.empty() || pair.plain.size() != pair.code.size()) {
    throw std::invalid_argument("Transformer: alphabets of different lengths");
  }
  shifts_.reserve(key.size());
  for (char k : key) {
    const std::uint32_t q = code_pos_[k];
    shifts_.push_back(q == 0 ? 0 : q - 1);
  }
}

void Transformer::Append(std::string_view text, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + text.size());
  char* dst = out.data() + start;
  const std::size_t key_length = shifts_.size();
  for (char c : text) {
    const std::uint32_t p = plain_pos_[c];
    if (p == 0) {
      *dst++ = c;
      continue;
    }
    const std::uint32_t shift = shifts_[cursor_];
    if (++cursor_ == key_length) cursor_ = 0;
    if (direction_ == Direction::kEncrypt) {
      *dst++ = code_twice_[shift + p - 1];
    } else {
      // c's place in the row; both alphabets hold the same characters, and
      // a character missing from the code alphabet counts as place 1.
      const std::uint32_t ci = code_pos_[c];
      std::uint32_t j = 0;
      if (ci != 0) {
        j = ci - 1 + n_ - shift;
        if (j >= n_) j -= n_;
      }
      *dst++ = plain_[j];
    }
  }
}

std::string Transformer::Line(std::string_view line) {
  std::string out;
  Append(line, out);
  return out;
}

std::vector<std::string> Transform(const std::vector<std::string>& lines, std::string_view key,
                                   const AlphabetPair& pair, Direction direction) {
  Transformer transformer(pair, key, direction);
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (const auto& line : lines) out.push_back(transformer.Line(line));
  return out;
}

std::string StartOutput(std::string_view input_text, std::string_view key, const AlphabetPair& pair,
                        Direction direction, const std::string* start_number_line) {
  Transformer transformer(pair, key, direction);
  std::string out;
  out.reserve(input_text.size() + 2 + (start_number_line ? start_number_line->size() + 2 : 0));
  ForEachLine(input_text, [&](std::string_view line) {
    transformer.Append(line, out);
    out += kLineBreak;
  });
  if (start_number_line) AddLine(out, *start_number_line);
  return out;
}

}  // namespace tessaplex
