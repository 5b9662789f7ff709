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
