// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/alphabet.h"

namespace tessaplex {
namespace {

// The pieces of the extended set, in this order. Windows-1252 bytes:
// C4 D6 DC = Ä Ö Ü, E4 F6 FC DF = ä ö ü ß, A7 = §, 80 = €.
constexpr std::string_view kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC4\xD6\xDC";
constexpr std::string_view kSmallLetters = "abcdefghijklmnopqrstuvwxyz\xE4\xF6\xFC\xDF";
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kBlank = " ";
constexpr std::string_view kPunctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\xA7\x80";

// With ten digits and the blank, the pieces give 29 + 30 + 10 + 1 + 34 = 104 characters. The
// checks cover sizes alone: a swapped or doubled character would still compile.
static_assert(kCapitals.size() == 29);
static_assert(kSmallLetters.size() == 30);
static_assert(kPunctuation.size() == 34);

// Joined on the first call and kept as a static, so the views that ExtendedSet hands out stay
// valid after it returns.
const std::string& ExtendedSetString() {
  static const std::string set = [] {
    std::string s;
    for (auto piece : {kCapitals, kSmallLetters, kDigits, kBlank, kPunctuation}) s += piece;
    return s;
  }();
  return set;
}

}  // namespace

std::string_view ExtendedSet() noexcept { return ExtendedSetString(); }

std::string_view BaseSet(AlphabetMode mode) noexcept {
  switch (mode) {
    case AlphabetMode::kStandardNormal:
    case AlphabetMode::kStandardRandom:
      return kStandardSet;
    case AlphabetMode::kExtendedNormal:
    case AlphabetMode::kExtendedRandom:
      break;
  }
  return ExtendedSet();
}

bool IsRandomMode(AlphabetMode mode) noexcept {
  return mode == AlphabetMode::kStandardRandom || mode == AlphabetMode::kExtendedRandom;
}

AlphabetPair StandardPair() {
  AlphabetPair pair;
  pair.plain = std::string(kStandardSet);
  pair.code = pair.plain;
  return pair;
}

AlphabetPair ExtendedPair() {
  AlphabetPair pair;
  pair.plain = std::string(ExtendedSet());
  pair.code = pair.plain;
  return pair;
}

// For "ABA" the loop stores A = 3, B = 2, then overwrites A with 1. Bytes that do not occur keep
// the 0 from the member's initializer.
PositionTable::PositionTable(std::string_view alphabet) noexcept {
  // Walk backwards so that the first occurrence wins.
  for (std::size_t i = alphabet.size(); i-- > 0;) {
    // Without the cast, a byte such as C4 could be a negative index where char is signed.
    pos_[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint32_t>(i + 1);
  }
}

std::string Row(const AlphabetPair& pair, char k) {
  const std::string& code = pair.code;
  const std::size_t n = code.size();
  if (n == 0) return {};
  std::size_t q = PositionTable(code)[k];
  if (q == 0) q = 1;
  std::string row;
  row.reserve(n);
  // With code "ABCD" and k = 'C', q is 3 and the indices run 2, 3, 0, 1, giving "CDAB".
  for (std::size_t j = 0; j < n; ++j) row.push_back(code[(q - 1 + j) % n]);
  return row;
}

}  // namespace tessaplex
