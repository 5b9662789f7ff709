// SPDX-License-Identifier: GPL-3.0-or-later
// Key reconstruction: for any texts the key has the plain text's length
// and keeps each character outside the plain alphabet in its place; for a
// text of alphabet characters only, encrypting it again with the rebuilt
// key gives the same cipher text.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/reconstruct.h"
#include "engine/vigenere.h"
#include "fuzz_input.h"

namespace {

using tessaplex::AlphabetPair;
using tessaplex::Direction;
using tessaplex::fuzz::Check;

std::string Encrypt(std::string_view text, std::string_view key, const AlphabetPair& pair) {
  std::string out;
  tessaplex::Transformer(pair, key, Direction::kEncrypt).Append(text, out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessaplex::fuzz::Input in(data, size);
  const std::uint8_t mode = in.Byte();
  const std::int32_t start_number = in.Int32();
  const std::string_view key = in.Short();
  const std::string_view other = in.Short();
  const std::string_view text = in.Rest();
  const AlphabetPair pair = tessaplex::fuzz::PairFor(mode, start_number);

  // Any plain text against any cipher text.
  const auto result = tessaplex::ReconstructKey(text, other, pair);
  Check(result.has_value() == (text.size() == other.size()), "lengths-differ failure wrong");
  if (result) {
    Check(result->size() == text.size(), "key length differs from the text");
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (pair.plain.find(text[i]) == std::string::npos) {
        Check((*result)[i] == text[i], "a character outside the alphabet moved");
      } else {
        Check(pair.code.find((*result)[i]) != std::string::npos, "a key character outside the code alphabet");
      }
    }
  }

  // Any plain text against its own cipher text.
  if (!key.empty()) {
    const std::string cipher = Encrypt(text, key, pair);
    const auto rebuilt = tessaplex::ReconstructKey(text, cipher, pair);
    Check(rebuilt && rebuilt->size() == text.size(), "no key for a text and its cipher");
  }

  // A text of alphabet characters only: the rebuilt key encrypts the text
  // to the same cipher text.
  std::string letters(text);
  for (char& c : letters) c = pair.plain[static_cast<std::uint8_t>(c) % pair.plain.size()];
  if (!key.empty() && !letters.empty()) {
    const std::string cipher = Encrypt(letters, key, pair);
    const auto rebuilt = tessaplex::ReconstructKey(letters, cipher, pair);
    Check(rebuilt.has_value(), "no key for a text and its cipher");
    Check(Encrypt(letters, *rebuilt, pair) == cipher, "the rebuilt key gives another cipher text");
  }
  return 0;
}
