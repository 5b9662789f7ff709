// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/capital_words.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "analysis/language_model.h"

namespace tessaplex::analysis {
namespace models {
extern const unsigned char de_capital_words[];
extern const std::size_t de_capital_words_size;
extern const unsigned char en_capital_words[];
extern const std::size_t en_capital_words_size;
}  // namespace models

namespace internal {
namespace {

constexpr int kLetters = 26;
// Letters after a capital that are looked up at most: longer words are
// told apart well before their end.
constexpr std::size_t kLongestSuffix = 24;

// How much a longer ending's counts lean on the shorter one's (times the
// letters seen with it).
constexpr double kBackoff = 1.0;

struct WordTable {
  std::vector<CapitalWord> words;
  std::vector<std::uint64_t> before;  // before[i]: the counts of words[0..i)
};

WordTable Parse(const unsigned char* data, std::size_t size) {
  WordTable table;
  std::string_view all(reinterpret_cast<const char*>(data), size);
  while (!all.empty()) {
    const std::size_t end = all.find('\n');
    const std::string_view line = all.substr(0, end);
    const std::size_t tab = line.find('\t');
    if (tab != std::string_view::npos && tab > 0) {
      table.words.push_back({line.substr(0, tab), static_cast<std::uint32_t>(std::strtoul(
                                                      std::string(line.substr(tab + 1)).c_str(), nullptr, 10))});
    }
    if (end == std::string_view::npos) break;
    all.remove_prefix(end + 1);
  }
  table.before.assign(1, 0);
  for (const CapitalWord& w : table.words) table.before.push_back(table.before.back() + w.count);
  return table;
}

const WordTable& Table(Language language) {
  if (language == Language::kGerman) {
    static const WordTable de = Parse(models::de_capital_words, models::de_capital_words_size);
    return de;
  }
  static const WordTable en = Parse(models::en_capital_words, models::en_capital_words_size);
  return en;
}

// The words of [lo, hi) that begin with `prefix`, narrowed to [lo, hi);
// their total count.
std::uint64_t Narrow(const WordTable& table, std::string_view prefix, std::size_t& lo, std::size_t& hi) {
  const CapitalWord* first = table.words.data();
  const auto begins_before = [&](const CapitalWord& w, std::string_view p) { return w.word.substr(0, p.size()) < p; };
  const auto begins_after = [&](std::string_view p, const CapitalWord& w) { return p < w.word.substr(0, p.size()); };
  const CapitalWord* from = std::lower_bound(first + lo, first + hi, prefix, begins_before);
  const CapitalWord* to = std::upper_bound(from, first + hi, prefix, begins_after);
  lo = static_cast<std::size_t>(from - first);
  hi = static_cast<std::size_t>(to - first);
  return table.before[hi] - table.before[lo];
}

}  // namespace

const std::vector<CapitalWord>& CapitalWords(Language language) { return Table(language).words; }

double CapitalWordWeight(Language language) noexcept { return language == Language::kGerman ? 2.0 : 1.0; }

void WeighCapitalsAsWords(PreparedText& text, Language language) {
  text.capital_words = CapitalWordCosts(text, language);
  text.capital_words_weight = text.capital_words.empty() ? 0.0 : CapitalWordWeight(language);
}

std::vector<std::uint8_t> CapitalWordCosts(const PreparedText& text, Language language) {
  const SymbolMap& map = Symbols(SymbolSet::kStandard);
  const LanguageModel& model = Model(language, SymbolSet::kStandard);
  const auto symbols = static_cast<std::size_t>(model.symbols);
  if (symbols != kLetters + 1u || map.other != kLetters) return {};
  for (const std::uint8_t s : text.plain_symbol) {
    if (s >= kLetters) return {};
  }
  const WordTable& table = Table(language);
  const double weight = CapitalWordWeight(language);
  std::vector<std::uint8_t> costs(text.slots.size() * symbols, 0);
  std::string key;
  // counts[k][c]: how often the capital c began a word whose next k
  // symbols are those of the text.
  std::vector<std::array<double, kLetters>> counts;
  std::array<double, kLetters> p{}, base{}, nats{};
  for (std::size_t i = 0; i < text.slots.size(); ++i) {
    const std::size_t at = text.slots[i];
    std::string suffix;
    std::size_t q = at + 1;
    while (q < text.fixed.size() && text.fixed[q] < kLetters && suffix.size() < kLongestSuffix) {
      suffix.push_back(static_cast<char>('A' + text.fixed[q]));
      ++q;
    }
    const bool ends = q < text.fixed.size() && text.fixed[q] == map.other && suffix.size() < kLongestSuffix;
    if (ends) suffix.push_back('.');
    counts.assign(suffix.size() + 1, {});
    for (int c = 0; c < kLetters; ++c) {
      std::size_t lo = 0, hi = table.words.size();
      key.assign(1, static_cast<char>('A' + c));
      counts[0][c] = static_cast<double>(Narrow(table, key, lo, hi));
      for (std::size_t k = 1; k <= suffix.size() && counts[k - 1][c] > 0; ++k) {
        key.push_back(suffix[k - 1]);
        counts[k][c] = static_cast<double>(Narrow(table, key, lo, hi));
      }
    }
    double total = 0;
    for (int c = 0; c < kLetters; ++c) total += counts[0][c];
    for (int c = 0; c < kLetters; ++c) p[c] = (counts[0][c] + 1) / (total + kLetters);
    base = p;  // the capitals' letter shares alone
    for (std::size_t k = 1; k <= suffix.size(); ++k) {
      double seen = 0;
      int kinds = 0;
      for (int c = 0; c < kLetters; ++c) {
        seen += counts[k][c];
        kinds += counts[k][c] > 0;
      }
      if (seen == 0) break;
      const double backoff = kBackoff * kinds;
      for (int c = 0; c < kLetters; ++c) p[c] = (counts[k][c] + backoff * p[c]) / (seen + backoff);
    }
    double least = 1e300;
    for (int c = 0; c < kLetters; ++c) {
      nats[c] = weight * (std::log(base[c]) - std::log(p[c]));
      least = std::min(least, nats[c]);
    }
    std::uint8_t* row = costs.data() + i * symbols;
    for (int c = 0; c < kLetters; ++c) {
      row[c] = static_cast<std::uint8_t>(std::min(255.0, std::round((nats[c] - least) * model.scale)));
    }
  }
  return costs;
}

}  // namespace internal
}  // namespace tessaplex::analysis
