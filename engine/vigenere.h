// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Vigenère transform: encrypts or decrypts lines with a key word and
// an alphabet pair. Characters outside the plain alphabet are copied and
// leave the key cursor where it was; the cursor runs on across line ends.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/alphabet.h"

namespace tessaplex {

enum class Direction { kEncrypt, kDecrypt };

// One run of the transform: the pair, the key and the direction, with a key
// cursor that starts at the key's beginning and runs on across every call.
class Transformer {
 public:
  // `key` is the joined key field; it must not be empty (std::invalid_argument).
  // Every key character takes its turn; one outside the code alphabet
  // selects the unrotated code alphabet. Costs O(|key|) once, plus a
  // 256-entry table per distinct key character.
  Transformer(const AlphabetPair& pair, std::string_view key, Direction direction);

  // Transforms `text` and appends the result to `out`; characters not in
  // the plain alphabet (line breaks among them) are copied unchanged.
  void Append(std::string_view text, std::string& out);

  // Transforms one line.
  std::string Line(std::string_view line);

 private:
  // The text is taken in blocks of at most this many characters; the key
  // cursor moves at most one per character, so within a block it needs no
  // wrap-around check.
  static constexpr std::size_t kBlock = 256;

  // One table per distinct key character, in order of first appearance:
  // rows_[r * 256 + c] is c transformed under row r (c itself when c is
  // not in the plain alphabet).
  std::vector<unsigned char> rows_;
  std::array<std::uint8_t, 256> turns_{};  // 1 for a plain alphabet character: it takes a key turn
  // The table of each key character, followed by those of its first kBlock
  // characters (cyclically) again.
  std::vector<std::uint8_t> key_rows_;
  std::size_t key_length_;
  std::size_t cursor_ = 0;  // index of the next key character
};

// Transforms each line in order with one key cursor; one output line per
// input line. `key` must not be empty (std::invalid_argument).
std::vector<std::string> Transform(const std::vector<std::string>& lines, std::string_view key,
                                   const AlphabetPair& pair, Direction direction);

// The code file that Start gives, made piece by piece so that a text of any
// size takes bounded memory: the input field's text (CR LF breaks) goes in
// in pieces of any size, each transformed line comes out followed by CR
// LF, then `start_number_line` and CR LF when it is given (the mode
// "Standard zufällig"). The whole text in one Append, then Finish, gives
// StartOutput; so does any split of it into pieces.
class StartOutputStream {
 public:
  // `key` must not be empty (std::invalid_argument). `start_number_line`,
  // when given, must outlive the stream.
  StartOutputStream(const AlphabetPair& pair, std::string_view key, Direction direction,
                    const std::string* start_number_line);

  // Transforms the next piece of the input text and appends it to `out`.
  // O(|piece|).
  void Append(std::string_view piece, std::string& out);

  // Appends the end of the code file to `out`: the line break after the
  // last line when the text did not end with one, then the start number
  // line. Call once, after the last piece.
  void Finish(std::string& out);

 private:
  Transformer transformer_;
  const std::string* start_number_line_;
  bool any_text_ = false;
  char last_two_[2] = {0, 0};  // the last two bytes of the text so far
};

// The output field's text after Start: each transformed line of the input
// field's text (CR LF breaks, read by the field's line rules) followed by
// CR LF, then `start_number_line` and CR LF when it is given (the mode
// "Standard zufällig"). An input text without lines gives only the start
// number line. `key` must not be empty (std::invalid_argument).
// O(|text| + |key|).
[[nodiscard]] std::string StartOutput(std::string_view input_text, std::string_view key, const AlphabetPair& pair,
                                      Direction direction, const std::string* start_number_line);

}  // namespace tessaplex
