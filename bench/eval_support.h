// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the analysis benchmarks share: reading their sample texts, cutting
// pieces of them, telling whether a found key is the right one, counting
// keys into bands of reported confidence, and a clock that counts this
// thread's work only.

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis.h"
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

// `plain` in the textbook form: its letters in capitals without anything
// between them, Ä, Ö, Ü as AE, OE, UE and ß as SS; at most `letters` of
// them, in groups of five when `groups`.
[[nodiscard]] std::string Textbook(const std::string& plain, std::size_t letters, bool groups);

// The sweep of text lengths around the unicity distance: random keys of
// these lengths, capitals, the standard alphabet, texts of these many
// enciphered characters per key character (the unicity distance is 1.5),
// closer together where keys begin to be found, so that the bands of
// middling confidence get keys enough. The calibration data draws part of
// its solves the same way, so that the confidence is fitted on the
// situations it is measured in (on other texts).
inline constexpr int kSweepLengths[] = {12, 20, 30};
inline constexpr double kSweepRatios[] = {1, 1.5, 2, 2.5, 2.75, 3, 3.25, 3.5, 3.75, 4, 4.5, 5, 6, 8};

// The benchmark's cells: a key kind, key length L and enciphered
// characters N each, in one language, alphabet and case. analysis_eval
// measures them on the held-out samples; the calibration data draws part
// of its solves as they are drawn (on other texts), so that the confidence
// is fitted on the mix of situations the reliability is measured on.
//
// The cases: capitals, mixed case (only the capitals enciphered), and the textbook
// form: letters only (umlauts as AE, OE, UE, ß as SS), run together or in
// groups of five.
enum class Case { kCapitals, kMixed, kLetters, kGroups };
enum class KeyKind { kRandom, kWord };

struct Cell {
  const char* name;
  analysis::Language language;
  AlphabetMode mode;
  Case text_case;
  KeyKind key_kind;
  int key_length;
  int enciphered;  // N: characters of the alphabet in the text
};

inline constexpr analysis::Language kDe = analysis::Language::kGerman;
inline constexpr analysis::Language kEn = analysis::Language::kEnglish;
inline constexpr AlphabetMode kStd = AlphabetMode::kStandardNormal;
inline constexpr AlphabetMode kExt = AlphabetMode::kExtendedNormal;

inline constexpr Cell kCells[] = {
    {"de random L12/N50", kDe, kStd, Case::kCapitals, KeyKind::kRandom, 12, 50},
    {"de random L20/N70", kDe, kStd, Case::kCapitals, KeyKind::kRandom, 20, 70},
    {"de random L20/N100", kDe, kStd, Case::kCapitals, KeyKind::kRandom, 20, 100},
    {"de random L30/N150", kDe, kStd, Case::kCapitals, KeyKind::kRandom, 30, 150},
    {"en random L12/N50", kEn, kStd, Case::kCapitals, KeyKind::kRandom, 12, 50},
    {"en random L20/N70", kEn, kStd, Case::kCapitals, KeyKind::kRandom, 20, 70},
    {"en random L20/N100", kEn, kStd, Case::kCapitals, KeyKind::kRandom, 20, 100},
    {"en random L30/N150", kEn, kStd, Case::kCapitals, KeyKind::kRandom, 30, 150},
    {"de word L7/N20", kDe, kStd, Case::kCapitals, KeyKind::kWord, 7, 20},
    {"de word L9/N20", kDe, kStd, Case::kCapitals, KeyKind::kWord, 9, 20},
    {"de word L12/N30", kDe, kStd, Case::kCapitals, KeyKind::kWord, 12, 30},
    {"en word L7/N20", kEn, kStd, Case::kCapitals, KeyKind::kWord, 7, 20},
    {"en word L9/N20", kEn, kStd, Case::kCapitals, KeyKind::kWord, 9, 20},
    {"en word L12/N30", kEn, kStd, Case::kCapitals, KeyKind::kWord, 12, 30},
    {"de mixed L8/N50", kDe, kStd, Case::kMixed, KeyKind::kRandom, 8, 50},
    {"de mixed L20/N100", kDe, kStd, Case::kMixed, KeyKind::kRandom, 20, 100},
    {"de extended L12/N50", kDe, kExt, Case::kMixed, KeyKind::kRandom, 12, 50},
    {"de extended L30/N100", kDe, kExt, Case::kMixed, KeyKind::kRandom, 30, 100},
    {"de letters L7/N100", kDe, kStd, Case::kLetters, KeyKind::kRandom, 7, 100},
    {"de letters L12/N200", kDe, kStd, Case::kLetters, KeyKind::kRandom, 12, 200},
    {"de groups L7/N100", kDe, kStd, Case::kGroups, KeyKind::kRandom, 7, 100},
    {"de groups L12/N200", kDe, kStd, Case::kGroups, KeyKind::kRandom, 12, 200},
    {"de letters L12/N50", kDe, kStd, Case::kLetters, KeyKind::kRandom, 12, 50},
    {"de letters L20/N70", kDe, kStd, Case::kLetters, KeyKind::kRandom, 20, 70},
    {"de letters L20/N100", kDe, kStd, Case::kLetters, KeyKind::kRandom, 20, 100},
    {"de letters L30/N150", kDe, kStd, Case::kLetters, KeyKind::kRandom, 30, 150},
    {"en letters L12/N50", kEn, kStd, Case::kLetters, KeyKind::kRandom, 12, 50},
    {"en letters L20/N100", kEn, kStd, Case::kLetters, KeyKind::kRandom, 20, 100},
    {"en letters L30/N150", kEn, kStd, Case::kLetters, KeyKind::kRandom, 30, 150},
    {"en groups L12/N200", kEn, kStd, Case::kGroups, KeyKind::kRandom, 12, 200},
    {"de word letters L7/N20", kDe, kStd, Case::kLetters, KeyKind::kWord, 7, 20},
    {"de word letters L12/N30", kDe, kStd, Case::kLetters, KeyKind::kWord, 12, 30},
    {"de random L12/N1000 (speed)", kDe, kStd, Case::kCapitals, KeyKind::kRandom, 12, 1000},
};

// Cells that analysis_eval runs only when --cells names them, and that the
// calibration data never draws: English mixed case, which the search reads
// as German mixed case is read (the capitals model and the capitalised
// words of the language), checked apart.
inline constexpr Cell kCheckCells[] = {
    {"en mixed L8/N50", kEn, kStd, Case::kMixed, KeyKind::kRandom, 8, 50},
    {"en mixed L20/N100", kEn, kStd, Case::kMixed, KeyKind::kRandom, 20, 100},
};

// Keys whose reported confidence lies in [low, high), and how many of
// them were right.
struct ConfidenceBand {
  double low = 0, high = 0;
  int keys = 0, right = 0;
  double reported_sum = 0;

  [[nodiscard]] double MeanReported() const { return keys ? reported_sum / keys : 0.0; }
  [[nodiscard]] double ShareRight() const { return keys ? static_cast<double>(right) / keys : 0.0; }
};

// The bands the reliability tables and pictures use: 0–50, 50–80, 80–90,
// 90–95, 95–99 and 99–100 %, so that the bands where a key counts as
// sure (from 95 %) stand apart.
[[nodiscard]] std::vector<ConfidenceBand> ReliabilityBands();

// Counts one key into the band its confidence falls in (1.0 into the last).
void CountKey(std::vector<ConfidenceBand>& bands, double confidence, bool right);

// The 95 % Wilson interval of a share of `successes` in `trials` (> 0),
// as {low, high} in 0..1: how far the share may be from the truth by
// chance alone.
[[nodiscard]] std::pair<double, double> WilsonInterval(int successes, int trials);

// CPU seconds of this thread: the machine is shared, so wall time would
// count other programs' work.
[[nodiscard]] double ThreadSeconds();

}  // namespace tessaplex::bench
