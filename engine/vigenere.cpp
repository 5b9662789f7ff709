// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/vigenere.h"

#include <stdexcept>

#include "engine/text_lines.h"

namespace tessaplex {

Transformer::Transformer(const AlphabetPair& pair, std::string_view key, Direction direction)
    : key_length_(key.size()) {
  if (key.empty()) throw std::invalid_argument("Transformer: empty key");
  if (pair.plain.empty() || pair.plain.size() != pair.code.size()) {
    throw std::invalid_argument("Transformer: alphabets of different lengths");
  }
  const std::size_t n = pair.plain.size();
  const PositionTable plain_pos(pair.plain);
  const PositionTable code_pos(pair.code);
  for (int c = 0; c < 256; ++c) turns_[c] = plain_pos[static_cast<char>(c)] != 0 ? 1 : 0;

  // One table per distinct key character: the whole work of a character
  // becomes one look-up, with no branch on the text's bytes.
  std::array<int, 256> row_of;  // table index of each key character, -1 while it has none
  row_of.fill(-1);
  key_rows_.reserve(key.size() + kBlock);
  for (const char k : key) {
    const auto kb = static_cast<unsigned char>(k);
    if (row_of[kb] < 0) {
      row_of[kb] = static_cast<int>(rows_.size() / 256);
      const std::uint32_t q = code_pos[k];
      const std::size_t shift = q == 0 ? 0 : q - 1;  // the row starts here in the code alphabet
      for (std::size_t c = 0; c < 256; ++c) {
        const std::size_t p = plain_pos[static_cast<char>(c)];
        char to = static_cast<char>(c);
        if (p != 0 && direction == Direction::kEncrypt) {
          to = pair.code[(shift + p - 1) % n];
        } else if (p != 0) {
          // c's place in the row; both alphabets hold the same characters,
          // and a character missing from the code alphabet counts as place 1.
          const std::size_t ci = code_pos[static_cast<char>(c)];
          to = pair.plain[ci == 0 ? 0 : (ci - 1 + n - shift) % n];
        }
        rows_.push_back(static_cast<unsigned char>(to));
      }
    }
    key_rows_.push_back(static_cast<std::uint8_t>(row_of[kb]));
  }
  for (std::size_t i = 0; i < kBlock; ++i) key_rows_.push_back(key_rows_[i % key.size()]);
}

void Transformer::Append(std::string_view text, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + text.size());
  // Locals, so that the writes through dst (which may alias anything) do
  // not force the cursor and the tables back to memory on every character.
  auto* dst = reinterpret_cast<unsigned char*>(out.data() + start);
  const auto* src = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* rows = rows_.data();
  const std::uint8_t* key = key_rows_.data();
  const std::uint8_t* turns = turns_.data();
  std::size_t cursor = cursor_;
  for (std::size_t left = text.size(); left > 0;) {
    const std::size_t block = left < kBlock ? left : kBlock;
    for (std::size_t i = 0; i < block; ++i) {
      const unsigned char c = src[i];
      dst[i] = rows[std::size_t{key[cursor]} * 256 + c];
      cursor += turns[c];
    }
    cursor %= key_length_;
    src += block;
    dst += block;
    left -= block;
  }
  cursor_ = cursor;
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

StartOutputStream::StartOutputStream(const AlphabetPair& pair, std::string_view key, Direction direction,
                                     const std::string* start_number_line)
    : transformer_(pair, key, direction), start_number_line_(start_number_line) {}

void StartOutputStream::Append(std::string_view piece, std::string& out) {
  if (piece.empty()) return;
  // Line breaks lie outside every plain alphabet: they are copied and leave
  // the key cursor where it is, as between the lines of Start.
  transformer_.Append(piece, out);
  any_text_ = true;
  if (piece.size() >= 2) {
    last_two_[0] = piece[piece.size() - 2];
  } else {
    last_two_[0] = last_two_[1];
  }
  last_two_[1] = piece.back();
}

void StartOutputStream::Finish(std::string& out) {
  // Start ends every line with CR LF, the last one too.
  const bool ends_with_break = last_two_[0] == kLineBreak[0] && last_two_[1] == kLineBreak[1];
  if (any_text_ && !ends_with_break) out += kLineBreak;
  if (start_number_line_) {
    out += *start_number_line_;
    out += kLineBreak;
  }
}

std::string StartOutput(std::string_view input_text, std::string_view key, const AlphabetPair& pair,
                        Direction direction, const std::string* start_number_line) {
  StartOutputStream stream(pair, key, direction, start_number_line);
  std::string out;
  out.reserve(input_text.size() + 2 + (start_number_line ? start_number_line->size() + 2 : 0));
  stream.Append(input_text, out);
  stream.Finish(out);
  return out;
}

}  // namespace tessaplex
