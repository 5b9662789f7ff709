// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the analysis benchmarks share: reading their sample texts, cutting
// pieces of them, telling whether a found key is the right one, and a
// clock that counts this thread's work only.

#include <random>
#include <string>
#include <vector>

#include "engine/alphabet.h"

namespace tessaplex::bench {

// The whole file as bytes; empty when it cannot be read.
[[nodiscard]] std::string ReadFile(const std::string& path);

// Windows-1252 capitals: a-z and the small umlauts; ß has none.
[[nodiscard]] std::string Upper(std::string text);

// The shifts `key` enciphers with under `pair`, reduced to their shortest
// period, so that two keys compare equal when they encipher alike. A key
// character outside the code alphabet (an umlaut typed into a standard
// key) enciphers as the first character does.
[[nodiscard]] std::vector<int> Period(const std::string& key, const AlphabetPair& pair);

// A piece of `corpus` (not empty) from a word start, holding `n`
// characters that `in_alphabet` marks; wraps round at the end.
[[nodiscard]] std::string Piece(const std::string& corpus, const PositionTable& in_alphabet, int n,
                                std::mt19937& random);

// CPU seconds of this thread: the machine is shared, so wall time would
// count other programs' work.
[[nodiscard]] double ThreadSeconds();

}  // namespace tessaplex::bench
