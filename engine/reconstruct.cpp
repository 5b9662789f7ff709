// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/reconstruct.h"

namespace tessaplex {

std::optional<std::string> ReconstructKey(std::string_view plain, std::string_view cipher, const AlphabetPair& pair) {
  if (plain.size() != cipher.size()) return std::nullopt;
  const std::size_t n = pair.code.size();
  // One more character, so that the index below stays inside the string
  // when the plain character is not in the alphabet (p = 0) and its
  // result is thrown away.
  const std::string code_twice = pair.code + pair.code + pair.code.substr(0, 1);
  const PositionTable plain_pos(pair.plain);
  const PositionTable code_pos(pair.code);
  std::string key(plain.size(), '\0');
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const std::size_t p = plain_pos[plain[i]];
    // Position n + q - p + 1 of the doubled code alphabet (q = 0 when the
    // cipher character is not in the code alphabet). Both results are
    // worked out and one is picked: a branch on the text's bytes would be
    // mispredicted half the time on mixed text.
    const std::size_t q = code_pos[cipher[i]];
    const auto rebuilt = static_cast<unsigned char>(code_twice[n + q - p]);
    const auto same = static_cast<unsigned char>(plain[i]);
    const auto keep = static_cast<unsigned char>(-static_cast<unsigned>(p == 0));  // FF or 00
    key[i] = static_cast<char>((same & keep) | (rebuilt & ~keep));
  }
  return key;
}

}  // namespace tessaplex
