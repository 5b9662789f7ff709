// SPDX-License-Identifier: GPL-3.0-or-later
// The transform in all four alphabet modes, for any text, key and start
// number: encrypting follows the table method step by step (a plain model
// written here), decrypting the result gives the text back, and cutting
// the text into pieces or lines does not change the characters, since the
// key cursor runs on.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text_lines.h"
#include "engine/vigenere.h"
#include "fuzz_input.h"

namespace {

using tessaplex::AlphabetPair;
using tessaplex::Direction;
using tessaplex::fuzz::Check;

// The table method, one character at a time, with string searches.
std::string Model(std::string_view text, std::string_view key, const AlphabetPair& pair, Direction direction) {
  std::string out;
  std::size_t cursor = 0;  // index of the next key character
  for (char c : text) {
    const std::size_t p = pair.plain.find(c);
    if (p == std::string::npos) {
      out += c;
      continue;
    }
    const std::size_t q = pair.code.find(key[cursor]);
    cursor = (cursor + 1) % key.size();
    const std::string row = q == std::string::npos ? pair.code : pair.code.substr(q) + pair.code.substr(0, q);
    if (direction == Direction::kEncrypt) {
      out += row[p];
    } else {
      const std::size_t r = row.find(c);
      out += pair.plain[r == std::string::npos ? 0 : r];
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessaplex::fuzz::Input in(data, size);
  const std::uint8_t mode = in.Byte();
  const std::int32_t start_number = in.Int32();
  const std::uint8_t cut = in.Byte();
  const std::string_view key = in.Short();
  const std::string_view text = in.Rest();
  if (key.empty()) return 0;  // the caller refuses an empty key
  const AlphabetPair pair = tessaplex::fuzz::PairFor(mode, start_number);

  std::string cipher;
  tessaplex::Transformer(pair, key, Direction::kEncrypt).Append(text, cipher);
  Check(cipher == Model(text, key, pair, Direction::kEncrypt), "encrypt differs from the table method");

  // Decrypt in two pieces: the key cursor carries over between calls.
  const std::size_t split = cipher.empty() ? 0 : cut % (cipher.size() + 1);
  tessaplex::Transformer decrypter(pair, key, Direction::kDecrypt);
  std::string plain;
  decrypter.Append(std::string_view(cipher).substr(0, split), plain);
  decrypter.Append(std::string_view(cipher).substr(split), plain);
  Check(plain == text, "decrypt of encrypt is not the text");

  // Any bytes decrypt as the table method says (cipher texts may be typed).
  std::string decrypted;
  tessaplex::Transformer(pair, key, Direction::kDecrypt).Append(text, decrypted);
  Check(decrypted == Model(text, key, pair, Direction::kDecrypt), "decrypt differs from the table method");

  // The field path: Start's output, decrypted by Start again, gives the
  // input field's lines, each followed by CR LF.
  const std::string out = tessaplex::StartOutput(text, key, pair, Direction::kEncrypt, nullptr);
  const std::string back = tessaplex::StartOutput(out, key, pair, Direction::kDecrypt, nullptr);
  Check(back == tessaplex::TextFromLines(tessaplex::SplitLines(text)), "Start does not round-trip");
  return 0;
}
