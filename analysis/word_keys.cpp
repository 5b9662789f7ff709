// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/word_keys.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "analysis/key_climber.h"

namespace tessaplex::analysis {
namespace models {
extern const unsigned char de_words[];
extern const std::size_t de_words_size;
extern const unsigned char en_words[];
extern const std::size_t en_words_size;
}  // namespace models

namespace internal {
namespace {

// Word keys rated by the language model after the quick rating.
constexpr std::size_t kShortList = 300;

std::vector<std::string> Lines(const unsigned char* data, std::size_t size) {
  std::vector<std::string> out;
  std::string_view all(reinterpret_cast<const char*>(data), size);
  while (!all.empty()) {
    const std::size_t end = all.find('\n');
    const std::string_view line = all.substr(0, end);
    if (!line.empty()) out.emplace_back(line);
    if (end == std::string_view::npos) break;
    all.remove_prefix(end + 1);
  }
  return out;
}

// Windows-1252 capitals and small letters: a-z, A-Z and the umlauts; ß
// has no capital.
char Capital(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') || b == 0xE4 || b == 0xF6 || b == 0xFC ? static_cast<char>(b - 32) : c;
}
char Small(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'A' && b <= 'Z') || b == 0xC4 || b == 0xD6 || b == 0xDC ? static_cast<char>(b + 32) : c;
}

std::vector<std::string> Candidates(Language language, bool extended) {
  std::vector<std::string> out;
  for (const std::string& word : KeyWords(language)) {
    std::string capitals = word, small = word;
    std::transform(capitals.begin(), capitals.end(), capitals.begin(), Capital);
    out.push_back(capitals);
    if (!extended) {
      // The standard alphabet has no umlauts: a learner types SCHLÜSSEL as
      // SCHLUESSEL and GRÜßE as GRUESSE (typed as they are, they encipher
      // as A, which the word above tries).
      std::string written;
      for (const char c : capitals) {
        const std::string_view out_of = WrittenOut(c);
        if (out_of.empty()) {
          written.push_back(c);
        } else {
          written += out_of;
        }
      }
      if (written != capitals) out.push_back(written);
      continue;
    }
    std::transform(small.begin(), small.end(), small.begin(), Small);
    if (word != capitals) out.push_back(word);
    if (small != word) out.push_back(small);
  }
  return out;
}

const std::vector<std::string>& CandidatesOf(Language language, bool extended) {
  static const std::vector<std::string> de_standard = Candidates(Language::kGerman, false);
  static const std::vector<std::string> en_standard = Candidates(Language::kEnglish, false);
  static const std::vector<std::string> de_extended = Candidates(Language::kGerman, true);
  static const std::vector<std::string> en_extended = Candidates(Language::kEnglish, true);
  if (language == Language::kGerman) return extended ? de_extended : de_standard;
  return extended ? en_extended : en_standard;
}

}  // namespace

const std::vector<std::string>& KeyWords(Language language) {
  static const std::vector<std::string> de = Lines(models::de_words, models::de_words_size);
  static const std::vector<std::string> en = Lines(models::en_words, models::en_words_size);
  return language == Language::kGerman ? de : en;
}

std::vector<int> WordShifts(std::string_view word, const AlphabetPair& pair) {
  const PositionTable code(pair.code);
  std::vector<int> shifts;
  shifts.reserve(word.size());
  for (char c : word) shifts.push_back(code[c] == 0 ? 0 : static_cast<int>(code[c]) - 1);
  return shifts;
}

std::vector<RankedFit> SearchWordKeys(const PreparedText& text, const Scoring& scoring, const AlphabetPair& pair,
                                      Language language, int max_length, std::size_t keep) {
  const LanguageModel& model = scoring.model();
  const std::size_t letters = text.code_index.size();
  if (letters > kMostShortTextLetters || letters == 0 || keep == 0) return {};
  const bool extended = pair.plain.size() > kStandardSet.size();
  const std::vector<std::string>& words = CandidatesOf(language, extended);
  const int n = text.alphabet_size;

  // Quick rating: the letter cost of each column of each key length under
  // each shift, then each word's sum over its columns.
  const std::vector<double> letter_cost = model.LetterCosts();
  std::vector<double> plain_cost(static_cast<std::size_t>(n));
  for (int p = 0; p < n; ++p) plain_cost[p] = letter_cost[text.plain_symbol[p]];
  const int longest = std::min<int>(max_length, 16);
  // column_cost[length][column * n + shift]
  std::vector<std::vector<double>> column_cost(static_cast<std::size_t>(longest) + 1);
  for (int length = 4; length <= longest; ++length) {
    std::vector<double>& cost = column_cost[length];
    cost.assign(static_cast<std::size_t>(length) * n, 0.0);
    for (std::size_t i = 0; i < letters; ++i) {
      const int column = static_cast<int>(i % length);
      const int y = text.code_index[i];
      double* row = cost.data() + static_cast<std::size_t>(column) * n;
      for (int s = 0; s < n; ++s) row[s] += plain_cost[(y - s + n) % n];
    }
  }
  const PositionTable code(pair.code);
  std::vector<std::pair<double, std::uint32_t>> rated;
  rated.reserve(words.size());
  for (std::uint32_t w = 0; w < words.size(); ++w) {
    const std::string& word = words[w];
    const int length = static_cast<int>(word.size());
    if (length > longest || length < 4) continue;
    const std::vector<double>& cost = column_cost[length];
    double sum = 0;
    for (int j = 0; j < length; ++j) {
      const std::uint32_t at = code[word[j]];
      sum += cost[static_cast<std::size_t>(j) * n + (at == 0 ? 0 : at - 1)];
    }
    rated.emplace_back(sum, w);
  }
  const std::size_t short_list = std::min(kShortList, rated.size());
  std::partial_sort(rated.begin(), rated.begin() + static_cast<std::ptrdiff_t>(short_list), rated.end());

  // The language model on the short list; one word costs ln(words) nats.
  KeyClimber climber(text, scoring);
  const auto word_penalty =
      static_cast<std::int64_t>(std::llround(std::log(static_cast<double>(words.size())) * model.scale));
  std::vector<RankedFit> fits;
  for (std::size_t k = 0; k < short_list; ++k) {
    KeyFit word;
    word.shifts = WordShifts(words[rated[k].second], pair);
    word.cost = climber.Cost(word.shifts);
    // One word costs its choice among the words, whatever its length.
    RankedFit fit = Ranked(std::move(word), 0);
    fit.penalised += word_penalty;
    fit.word = true;
    fits.push_back(std::move(fit));
  }
  std::stable_sort(fits.begin(), fits.end(),
                   [](const RankedFit& a, const RankedFit& b) { return a.penalised < b.penalised; });
  if (fits.size() > keep) fits.resize(keep);
  return fits;
}

}  // namespace internal
}  // namespace tessaplex::analysis
