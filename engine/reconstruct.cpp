#include "engine/reconstruct.h"

namespace tessaplex {

std::optional<std::string> ReconstructKey(std::string_view plain, std::string_view cipher,
                                          const AlphabetPair& pair) {
  if (plain.size() != cipher.size()) return std::nullopt;
  const std::size_t n = pair.code.size();
  const std::string code_twice = pair.code + pair.code;
  const PositionTable plain_pos(pair.plain);
  const PositionTable code_pos(pair.code);
  std::string key(plain.size(), '\0');
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const std::size_t p = plain_pos[plain[i]];
    if (p == 0) {
      key[i] = plain[i];
      continue;
    }
    // Position n + q - p + 1 of the doubled code alphabet (q = 0 when the
    // cipher character is not in the code alphabet).
    const std::size_t q = code_pos[cipher[i]];
    key[i] = code_twice[n + q - p];
  }
  return key;
}

}  // namespace tessaplex
