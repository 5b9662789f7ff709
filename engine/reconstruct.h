// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key reconstruction: the key characters that turned a plain text into its
// cipher text, one for each character of the plain text.

#include <optional>
#include <string>
#include <string_view>

#include "engine/alphabet.h"

namespace tessaplex {

// Rebuilds the key from the joined plain text `plain` and the joined cipher
// text `cipher` (each a field's lines joined with nothing between them).
// The result has plain's length; a plain character outside the plain
// alphabet stands at its own place in the result. Returns nullopt, the
// failure "lengths differ", when the two lengths are not equal. O(n).
[[nodiscard]] std::optional<std::string> ReconstructKey(std::string_view plain, std::string_view cipher,
                                                        const AlphabetPair& pair);

}  // namespace tessaplex
