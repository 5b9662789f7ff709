// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The counts behind the classical steps that the searches use as well.

#include <cstdint>
#include <span>

namespace tessaplex::analysis::internal {

// The mean index of coincidence of the columns of key length `length` >= 1
// over `code_places` (enciphered characters as places 0..alphabet_size-1
// in text order): per column sum f(f-1) / (m(m-1)), averaged over the
// columns of at least 2 characters; 0 when there is none.
[[nodiscard]] double MeanCoincidence(std::span<const std::uint8_t> code_places, int alphabet_size, int length);

}  // namespace tessaplex::analysis::internal
