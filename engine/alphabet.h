// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two base character sets, the alphabet pair and its four modes, the
// row rule of the Vigenère table, and position tables for O(1) look-ups.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessaplex {

// The 26 capital letters.
inline constexpr std::string_view kStandardSet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The extended set of 104 distinct Windows-1252 characters: capitals with
// Ä Ö Ü, small letters with ä ö ü ß, the digits, the blank and 34
// punctuation and symbol characters that a German keyboard types. The same
// string in every run: shuffled alphabets and cipher texts depend on it.
std::string_view ExtendedSet() noexcept;

// The four alphabet modes of the Alphabet menu.
enum class AlphabetMode { kStandardNormal, kStandardRandom, kExtendedNormal, kExtendedRandom };

// The base set a mode draws on: the standard set or the extended set.
std::string_view BaseSet(AlphabetMode mode) noexcept;
bool IsRandomMode(AlphabetMode mode) noexcept;

// The plain alphabet (`KlartextAlphabet`) and the code alphabet
// (`CodierungsAlphabet`). Invariant: both hold the same set of distinct
// characters, so both have the same length n >= 1.
struct AlphabetPair {
  std::string plain;
  std::string code;
  friend bool operator==(const AlphabetPair&, const AlphabetPair&) = default;
};

// Both alphabets the standard set.
AlphabetPair StandardPair();
// Both alphabets the extended set.
AlphabetPair ExtendedPair();

// Positions of every byte in one alphabet, counted from 1; 0 for a byte
// that is not in it. Built once per operation so that each character of
// a text costs O(1).
class PositionTable {
 public:
  explicit PositionTable(std::string_view alphabet) noexcept;
  // Position of the first occurrence of c, or 0 when c is absent.
  std::uint32_t operator[](char c) const noexcept { return pos_[static_cast<unsigned char>(c)]; }

 private:
  std::array<std::uint32_t, 256> pos_{};
};

// The row of the Vigenère table for key character k: the code alphabet
// rotated to start at k's position in it. A k outside the code alphabet
// gives the code alphabet unrotated, as the first character would.
[[nodiscard]] std::string Row(const AlphabetPair& pair, char k);

}  // namespace tessaplex
