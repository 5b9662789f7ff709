// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/key_columns.h"

#include <algorithm>

namespace tessaplex {
namespace {

// A chart of more letters than this shows only the language's
// kFrequentLetters most frequent ones.
constexpr std::size_t kMostChartLetters = 40;
// Being smaller than the limit, it makes the count drop at the edge: 40 letters are all shown, 41
// are cut to 32.
constexpr std::size_t kFrequentLetters = 32;

}  // namespace

std::vector<double> DecipheredShares(const analysis::ColumnTable& column, const AlphabetPair& pair, char key_char) {
  const std::size_t n = pair.code.size();
  std::vector<double> shares(n, 0.0);
  // Guards the division by zero and the indexing below; counts made for an alphabet of another
  // size give zeros too.
  if (column.letters == 0 || column.counts.size() != n) return shares;
  const std::size_t found = pair.code.find(key_char);
  const std::size_t shift = found == std::string::npos ? 0 : found;
  // Plain place p was enciphered to code place (p + shift) mod n.
  for (std::size_t p = 0; p < n; ++p) {
    // With n = 26 and shift 3, plain place 0 reads count 3 and place 25 reads count 28 mod 26 = 2.
    shares[p] = static_cast<double>(column.counts[(p + shift) % n]) / static_cast<double>(column.letters);
  }
  return shares;
}

std::vector<std::size_t> ChartPlaces(const std::vector<double>& language_shares) {
  std::vector<std::size_t> places;
  for (std::size_t place = 0; place < language_shares.size(); ++place) places.push_back(place);
  if (places.size() > kMostChartLetters) {
    // Stable, so that of equally frequent letters the earlier in the alphabet is kept.
    std::stable_sort(places.begin(), places.end(),
                     [&](std::size_t a, std::size_t b) { return language_shares[a] > language_shares[b]; });
    places.resize(kFrequentLetters);
    std::sort(places.begin(), places.end());
  }
  return places;
}

std::vector<double> SharesAt(const std::vector<double>& shares, const std::vector<std::size_t>& places) {
  std::vector<double> at;
  at.reserve(places.size());
  for (std::size_t place : places) at.push_back(place < shares.size() ? shares[place] : 0.0);
  return at;
}

std::string BestLettersKey(const std::vector<analysis::ColumnTable>& columns) {
  std::string key;
  for (const analysis::ColumnTable& column : columns) {
    // The zero character holds the place of a column without fits, so that key positions still
    // match column numbers.
    key.push_back(column.best.empty() ? '\0' : column.best.front().key_char);
  }
  return key;
}

std::string_view TextStart(std::string_view text, int lines, std::size_t bytes) {
  text = text.substr(0, bytes);
  std::size_t end = 0;
  for (int line = 0; line < lines; ++line) {
    const std::size_t brk = text.find('\n', end);
    // Fewer line breaks than asked for: the byte limit or the text's end decides. Otherwise the
    // last line keeps its break, so 2 lines of "a\nb\nc" give "a\nb\n".
    if (brk == std::string_view::npos) return text;
    end = brk + 1;
  }
  return text.substr(0, end);
}

char StepInAlphabet(std::string_view alphabet, char c, int step) {
  if (alphabet.empty()) return c;
  const std::size_t found = alphabet.find(c);
  if (found == std::string_view::npos) return alphabet.front();
  const auto n = static_cast<long>(alphabet.size());
  // The remainder of a negative number is negative in C++, hence the added n: from place 0 of 26,
  // step -1 gives (-1 + 26) mod 26 = 25.
  const long next = ((static_cast<long>(found) + step) % n + n) % n;
  return alphabet[static_cast<std::size_t>(next)];
}

}  // namespace tessaplex
