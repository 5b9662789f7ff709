// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers as the program's German texts write them, for the window and the
// tessaplex-cli report alike (the JSON output keeps its decimal points):
//
// - a decimal comma: "0,074";
// - a real minus sign (U+2212), never the hyphen: "−2,253"; a value that
//   rounds to zero has no sign: "0,000";
// - whole numbers of five or more digits grouped in threes by a narrow
//   no-break space (U+202F): "16 000", "86 400 000"; numbers of four digits
//   stay together ("1000", "4096"), as German typesetting usually has them,
//   so that years and small counts read as one word;
// - a percentage with a no-break space (U+00A0) before "%": "77,1 %";
// - a duration in minutes and seconds, from an hour on in hours:
//   "0:01 min", "59:59 min", "1:00:00 h".
//
// None of them fails: a value that is not finite (NaN, infinity) is shown
// as "–", the sign for "no value".

#include <QString>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace tessaplex::german {

inline constexpr char16_t kMinus = u'\u2212';
inline constexpr char16_t kGroupSpace = u'\u202F';
inline constexpr char16_t kNoBreakSpace = u'\u00A0';

namespace internal {
[[nodiscard]] QString Integer(bool negative, std::uint64_t magnitude);
}  // namespace internal

// A whole number: "7", "1000", "16 000", "−5".
template <std::integral T>
[[nodiscard]] QString Integer(T value) {
  if constexpr (std::is_signed_v<T>) {
    // The magnitude in unsigned arithmetic, so that the smallest value does
    // not overflow.
    const auto wide = static_cast<std::int64_t>(value);
    const auto magnitude =
        wide < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(wide) : static_cast<std::uint64_t>(wide);
    return internal::Integer(wide < 0, magnitude);
  } else {
    return internal::Integer(false, static_cast<std::uint64_t>(value));
  }
}

// `value` rounded to `decimals` places after the comma (0 to 9):
// "0,074", "−2,253", "12 345,7".
[[nodiscard]] QString Decimal(double value, int decimals);

// `share` (1 is the whole) as a percentage with `decimals` places:
// Percent(0.771, 1) is "77,1 %", Percent(0.2, 0) is "20 %".
[[nodiscard]] QString Percent(double share, int decimals);

// A span of `seconds` (below zero counts as zero): "0:01 min", "12:34 min",
// "1:02:03 h".
[[nodiscard]] QString Duration(std::int64_t seconds);

// messages::kUnicityDistance filled in: the best key, a random key of
// `key_length` characters, needs about `needed` enciphered characters;
// the text has `present`. For a `word_key` messages::kUnicityDistanceOfWord
// instead, since a word of that length needs far fewer. When `present`
// reaches `needed`, messages::kUnicityInPractice follows as a sentence of
// its own, with three times `needed`.
[[nodiscard]] QString UnicitySentence(std::size_t key_length, std::size_t needed, std::size_t present,
                                      bool word_key = false);

// The sentence that names the other start numbers giving the same pair of
// alphabets, each as it is typed: "Auch die Startzahl 5 ergibt dieselben
// Alphabete." or "Auch die Startzahlen 5, -7 und 9 ergeben dieselben
// Alphabete."; empty for no number.
[[nodiscard]] QString SamePairSentence(const std::vector<std::int32_t>& start_numbers);

}  // namespace tessaplex::german
