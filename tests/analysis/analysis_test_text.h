// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pieces of the held-out chapters (text no model was trained on), for the
// search tests.

#include <fstream>
#include <iterator>
#include <string>

#include "engine/alphabet.h"

namespace tessaplex::analysis::testing {

inline std::string HeldOut(const char* file) {
  std::ifstream in(std::string(TESSAPLEX_HELD_OUT) + "/" + file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The text from byte `from` on, up to `count` characters of `alphabet`.
inline std::string Piece(const std::string& text, std::size_t from, std::size_t count, std::string_view alphabet) {
  const PositionTable pos(alphabet);
  std::string out;
  for (std::size_t i = from; i < text.size() && count > 0; ++i) {
    out.push_back(text[i]);
    if (pos[text[i]] != 0) --count;
  }
  return out;
}

// Windows-1252 capitals of a-z and the small umlauts.
inline std::string Upper(std::string text) {
  for (char& c : text) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || b == 0xE4 || b == 0xF6 || b == 0xFC) c = static_cast<char>(b - 32);
  }
  return text;
}

}  // namespace tessaplex::analysis::testing
