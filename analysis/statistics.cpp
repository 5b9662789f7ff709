// SPDX-License-Identifier: GPL-3.0-or-later
// The classical steps: Friedman's index of coincidence, Kasiski's repeats
// and the letter counts of the columns of one key length.
#include "analysis/statistics.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "analysis/analysis.h"
#include "analysis/language_model.h"
#include "analysis/prepared_text.h"

namespace tessaplex::analysis::internal {

// Gathers evidence for a Vigenère key, first for its length and then for its letters. Friedman,
// Kasiski and Columns share no state; each starts by turning the text into code alphabet places
// with CodeIndices. Friedman averages letter coincidences through MeanCoincidence for a range of
// lengths, while Kasiski counts which lengths divide the distances between repeated sequences.
// Columns takes one length, chosen by the caller, and ranks key letters for its columns.
double MeanCoincidence(std::span<const std::uint8_t> code_places, int alphabet_size, int length) {
  std::vector<std::size_t> counts;
  double sum = 0;
  int columns = 0;
  for (int j = 0; j < length; ++j) {
    counts.assign(static_cast<std::size_t>(alphabet_size), 0);
    std::size_t m = 0;
    for (std::size_t i = static_cast<std::size_t>(j); i < code_places.size(); i += static_cast<std::size_t>(length)) {
      ++counts[code_places[i]];
      ++m;
    }
    // With one character m(m-1) is 0 and the division below would fail. Such a column is also left
    // out of `columns`, so it does not lower the mean.
    if (m < 2) continue;
    double pairs = 0;
    // Ordered pairs of equal letters: the column AAB gives 2*1 + 1*0 = 2 out of 3*2 = 6, an index
    // of 1/3.
    for (std::size_t c : counts) pairs += static_cast<double>(c) * (static_cast<double>(c) - 1);
    sum += pairs / (static_cast<double>(m) * (static_cast<double>(m) - 1));
    ++columns;
  }
  return columns > 0 ? sum / columns : 0.0;
}

}  // namespace tessaplex::analysis::internal

namespace tessaplex::analysis {
namespace {

using internal::CodeIndices;

// Kasiski looks at this many enciphered characters at most: repeats are
// plentiful long before, and the work grows with the square of the count.
constexpr std::size_t kKasiskiWindow = 20000;
// Applied after sorting, so the longest repeats stay; the divisor counts still include the rows
// cut off.
constexpr std::size_t kMostRepeats = 300;

}  // namespace

std::size_t CountEnciphered(std::string_view text, const AlphabetPair& pair) {
  const PositionTable pos(pair.plain);
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [&](char c) { return pos[c] != 0; }));
}

FriedmanTable Friedman(std::string_view text, const AlphabetPair& pair, Language language, int max_length) {
  const std::vector<std::uint8_t> code = CodeIndices(text, pair);
  const std::size_t n = pair.code.size();
  FriedmanTable table;
  // The chance that two evenly distributed letters agree, for 26 letters 1/26 or about 0.0385.
  table.random_index = 1.0 / static_cast<double>(n);
  table.language_index = internal::Model(language, internal::SymbolSetOf(pair)).CoincidenceIndex();
  for (int length = 1; length <= max_length; ++length) {
    table.lengths.push_back({length, internal::MeanCoincidence(code, static_cast<int>(n), length)});
  }
  return table;
}

KasiskiTable Kasiski(std::string_view text, const AlphabetPair& pair, int max_length) {
  std::vector<std::uint8_t> code = CodeIndices(text, pair);
  if (code.size() > kKasiskiWindow) code.resize(kKasiskiWindow);
  KasiskiTable table;
  // Indexed by the key length itself, hence the extra slot; 0 and 1 stay at zero.
  table.divisor_counts.assign(static_cast<std::size_t>(std::max(max_length, 1)) + 1, 0);
  std::unordered_map<std::uint32_t, std::vector<std::size_t>> at;
  for (std::size_t i = 0; i + 3 <= code.size(); ++i) {
    // Packs three places of 8 bits into one key without collisions: 1, 2, 3 becomes 0x010203.
    // Places are added in text order, so front() is the earliest.
    at[(std::uint32_t{code[i]} << 16) | (std::uint32_t{code[i + 1]} << 8) | code[i + 2]].push_back(i);
  }
  // Maximal repeats: a pair of places that also agrees one step to the
  // left belongs to a longer repeat found there.
  std::map<std::string, Repeat> found;
  for (const auto& [key, places] : at) {
    if (places.size() < 2) continue;
    const std::size_t first = places.front();
    for (std::size_t k = 1; k < places.size(); ++k) {
      const std::size_t other = places[k];
      if (first > 0 && code[first - 1] == code[other - 1]) continue;
      // Grows the match beyond the three characters the key guarantees. Checking `other` against
      // the end is enough because `first` lies before it. The two may overlap: AAAAA gives AAAA at
      // distance 1.
      std::size_t length = 3;
      while (other + length < code.size() && code[first + length] == code[other + length]) ++length;
      std::string sequence;
      for (std::size_t i = 0; i < length; ++i) sequence.push_back(pair.code[code[first + i]]);
      // Equal sequences start with the same three characters, so they come from the same `places`
      // and share `first`, which is therefore stored just once.
      Repeat& repeat = found[sequence];
      repeat.sequence = sequence;
      if (repeat.offsets.empty()) repeat.offsets.push_back(first);
      repeat.offsets.push_back(other);
      repeat.distances.push_back(other - first);
    }
  }
  for (auto& [sequence, repeat] : found) {
    for (std::size_t d : repeat.distances) {
      // A distance of 12 counts for 2, 3, 4, 6 and 12, as far as max_length reaches. Length 1
      // divides everything and would say nothing.
      for (int length = 2; length <= max_length; ++length) {
        if (d % static_cast<std::size_t>(length) == 0) ++table.divisor_counts[length];
      }
    }
    table.repeats.push_back(std::move(repeat));
  }
  // Longest first, then most frequent. Remaining ties keep the map's order by sequence, so the
  // hash order of `at` does not show.
  std::stable_sort(table.repeats.begin(), table.repeats.end(), [](const Repeat& a, const Repeat& b) {
    if (a.sequence.size() != b.sequence.size()) return a.sequence.size() > b.sequence.size();
    return a.offsets.size() > b.offsets.size();
  });
  if (table.repeats.size() > kMostRepeats) table.repeats.resize(kMostRepeats);
  return table;
}

std::vector<ColumnTable> Columns(std::string_view text, const AlphabetPair& pair, Language language, int length) {
  if (length < 1) throw std::invalid_argument("Columns: length < 1");
  const std::vector<std::uint8_t> code = CodeIndices(text, pair);
  const std::size_t n = pair.code.size();
  const std::vector<double> expected = LetterShares(pair, language);
  std::vector<ColumnTable> columns(static_cast<std::size_t>(length));
  for (int j = 0; j < length; ++j) {
    ColumnTable& column = columns[j];
    column.counts.assign(n, 0);
    for (std::size_t i = j; i < code.size(); i += length) {
      ++column.counts[code[i]];
      ++column.letters;
    }
    const double m = static_cast<double>(column.letters);
    std::vector<KeyLetterFit> fits;
    for (std::size_t s = 0; s < n; ++s) {
      double chi = 0;
      // Code place y deciphers to plain place (y - s) mod n.
      for (std::size_t y = 0; y < n; ++y) {
        // With n = 26, y = 3 and s = 5 this reads plain place 24; adding n first keeps the
        // unsigned difference from wrapping. The floor of 1e-4 stops a letter with share 0 from
        // making the divisor zero.
        const double e = std::max(expected[(y + n - s) % n], 1e-4) * m;
        const double d = static_cast<double>(column.counts[y]) - e;
        chi += d * d / e;
      }
      fits.push_back({pair.code[s], chi});
    }
    // The smallest chi-squared is the best fit; equal fits stay in code alphabet order.
    std::stable_sort(fits.begin(), fits.end(),
                     [](const KeyLetterFit& a, const KeyLetterFit& b) { return a.chi_squared < b.chi_squared; });
    fits.resize(std::min(fits.size(), kBestFits));
    column.best = std::move(fits);
  }
  return columns;
}

}  // namespace tessaplex::analysis
