// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/eval_support.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "analysis/key_search.h"

namespace tessaplex::bench {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Upper(std::string text) {
  for (char& c : text) {
    const auto b = static_cast<unsigned char>(c);
    // In Windows-1252 each of these small letters lies 32 above its capital, as 0xE4 (ä) above
    // 0xC4 (Ä). The detour over unsigned char is needed where char is signed: there 0xE4 would be
    // negative and match none of the constants.
    if ((b >= 'a' && b <= 'z') || b == 0xE4 || b == 0xF6 || b == 0xFC) c = static_cast<char>(b - 32);
  }
  return text;
}

std::vector<int> Period(const std::string& key, const AlphabetPair& pair) {
  std::vector<int> shifts;
  for (char c : key) {
    const std::size_t at = pair.code.find(c);
    shifts.push_back(at == std::string::npos ? 0 : static_cast<int>(at));
  }
  return analysis::internal::ShortestPeriod(shifts);
}

std::string Piece(const std::string& corpus, const PositionTable& in_alphabet, int n, std::mt19937& random) {
  // The start is drawn per character, then moved back to the start of its word, so a long word is
  // chosen more often than a short one.
  std::size_t start = random() % corpus.size();
  while (start > 0 && corpus[start - 1] != ' ' && corpus[start - 1] != '\n') --start;
  std::string plain;
  int count = 0;
  // Unmarked characters are copied but not counted, so the piece is often longer than n and ends
  // exactly at its n-th marked character. The corpus must hold at least one marked character, or
  // the count never rises and the loop never ends.
  for (std::size_t i = start; count < n; i = (i + 1) % corpus.size()) {
    plain.push_back(corpus[i]);
    if (in_alphabet[corpus[i]] != 0) ++count;
  }
  return plain;
}

std::string Textbook(const std::string& plain, std::size_t letters, bool groups) {
  std::string written;
  for (const char c : plain) {
    switch (static_cast<unsigned char>(c)) {
      case 0xC4:
      case 0xE4:
        written += "AE";
        break;
      case 0xD6:
      case 0xF6:
        written += "OE";
        break;
      case 0xDC:
      case 0xFC:
        written += "UE";
        break;
      case 0xDF:
        written += "SS";
        break;
      default:
        if (c >= 'a' && c <= 'z') written.push_back(static_cast<char>(c - 32));
        if (c >= 'A' && c <= 'Z') written.push_back(c);
    }
  }
  // The cut comes after the umlauts are written out and before the blanks go in, so it counts
  // written letters only. It may split a pair: "FÜR" cut to 2 letters gives "FU".
  if (written.size() > letters) written.resize(letters);
  if (!groups) return written;
  std::string grouped;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (i > 0 && i % 5 == 0) grouped.push_back(' ');
    grouped.push_back(written[i]);
  }
  return grouped;
}

std::vector<ConfidenceBand> ReliabilityBands() {
  std::vector<ConfidenceBand> bands;
  for (auto [low, high] : {std::pair{0.0, 0.5}, {0.5, 0.8}, {0.8, 0.9}, {0.9, 0.95}, {0.95, 0.99}, {0.99, 1.0}}) {
    ConfidenceBand band;
    band.low = low;
    band.high = high;
    bands.push_back(band);
  }
  return bands;
}

void CountKey(std::vector<ConfidenceBand>& bands, double confidence, bool right) {
  for (std::size_t i = 0; i < bands.size(); ++i) {
    // The bands must be in rising order, since the first one whose upper bound lies above the
    // value takes it. The bound itself belongs to the next band: 0.95 counts in 0.95 to 0.99.
    if (confidence < bands[i].high || i + 1 == bands.size()) {
      ++bands[i].keys;
      bands[i].right += right ? 1 : 0;
      bands[i].reported_sum += confidence;
      return;
    }
  }
}

std::pair<double, double> WilsonInterval(int successes, int trials) {
  constexpr double z = 1.96;
  const double n = trials;
  const double p = successes / n;
  // The centre is drawn from p towards one half, more strongly the fewer trials there are. For 8
  // right out of 10, p is 0.8, the centre 0.717 and the half width 0.227, which gives about 0.49
  // to 0.94.
  const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
  const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

}  // namespace tessaplex::bench
