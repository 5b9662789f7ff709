// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/word_keys.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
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

// The prior of the word at rank r (most common first) goes as
// 1 / (r + kFlatRanks): learners take common words, but content words
// rather than the commonest of all (nicht, eine), so the head is flat.
constexpr double kFlatRanks = 1000;

// The list's words, most common first, and each word's cost in nats: a
// group of equally common words (ended by an empty line) shares the
// prior of its ranks evenly.
WordList Lines(const unsigned char* data, std::size_t size) {
  WordList out;
  std::vector<std::size_t> group_ends;
  std::string_view all(reinterpret_cast<const char*>(data), size);
  while (!all.empty()) {
    const std::size_t end = all.find('\n');
    const std::string_view line = all.substr(0, end);
    if (!line.empty()) {
      out.words.push_back(line);
    } else if (group_ends.empty() || group_ends.back() != out.words.size()) {
      group_ends.push_back(out.words.size());
    }
    if (end == std::string_view::npos) break;
    all.remove_prefix(end + 1);
  }
  if (group_ends.empty() || group_ends.back() != out.words.size()) group_ends.push_back(out.words.size());
  const auto weight = [](std::size_t rank) { return 1.0 / (static_cast<double>(rank) + kFlatRanks); };
  double total = 0;
  for (std::size_t r = 1; r <= out.words.size(); ++r) total += weight(r);
  out.nats.reserve(out.words.size());
  std::size_t begin = 0;
  for (const std::size_t end : group_ends) {
    double mass = 0;
    for (std::size_t r = begin + 1; r <= end; ++r) mass += weight(r);
    const double nats = -std::log(mass / total / static_cast<double>(end - begin));
    out.nats.insert(out.nats.end(), end - begin, static_cast<float>(nats));
    begin = end;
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

// The forms tried, packed: some hundred thousand words would cost a
// string each.
struct Forms {
  std::string chars;
  std::vector<std::uint32_t> starts{0};
  std::vector<float> nats;  // the word's prior; its forms share it, as a learner types one of them

  void Add(std::string_view form, double word_nats) {
    chars += form;
    starts.push_back(static_cast<std::uint32_t>(chars.size()));
    nats.push_back(static_cast<float>(word_nats));
  }
  [[nodiscard]] std::size_t size() const { return nats.size(); }
  [[nodiscard]] std::string_view operator[](std::size_t i) const {
    return std::string_view(chars).substr(starts[i], starts[i + 1] - starts[i]);
  }
};

Forms Candidates(Language language, bool extended) {
  Forms out;
  const WordList& list = KeyWords(language);
  for (std::size_t w = 0; w < list.words.size(); ++w) {
    const std::string_view word = list.words[w];
    const double nats = list.nats[w];
    std::string capitals(word), small(word);
    std::transform(capitals.begin(), capitals.end(), capitals.begin(), Capital);
    out.Add(capitals, nats);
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
      if (written != capitals) out.Add(written, nats);
      continue;
    }
    std::transform(small.begin(), small.end(), small.begin(), Small);
    if (word != capitals) out.Add(word, nats);
    if (small != word) out.Add(small, nats);
  }
  out.chars.shrink_to_fit();
  out.starts.shrink_to_fit();
  out.nats.shrink_to_fit();
  return out;
}

const Forms& CandidatesOf(Language language, bool extended) {
  // Each made when first needed.
  if (language == Language::kGerman) {
    if (extended) {
      static const Forms de_extended = Candidates(Language::kGerman, true);
      return de_extended;
    }
    static const Forms de_standard = Candidates(Language::kGerman, false);
    return de_standard;
  }
  if (extended) {
    static const Forms en_extended = Candidates(Language::kEnglish, true);
    return en_extended;
  }
  static const Forms en_standard = Candidates(Language::kEnglish, false);
  return en_standard;
}

}  // namespace

const WordList& KeyWords(Language language) {
  // Each read when first needed: the German list alone has 320 000 words.
  if (language == Language::kGerman) {
    static const WordList de = Lines(models::de_words, models::de_words_size);
    return de;
  }
  static const WordList en = Lines(models::en_words, models::en_words_size);
  return en;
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
  const Forms& words = CandidatesOf(language, extended);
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
    const std::string_view word = words[w];
    const int length = static_cast<int>(word.size());
    if (length > longest || length < 4) continue;
    const std::vector<double>& cost = column_cost[length];
    double sum = 0;
    for (int j = 0; j < length; ++j) {
      const std::uint32_t at = code[word[j]];
      sum += cost[static_cast<std::size_t>(j) * n + (at == 0 ? 0 : at - 1)];
    }
    // The word's prior counts in the quick rating too, else the short list
    // would fill with rare words that merely fit the letters.
    rated.emplace_back(sum + words.nats[w], w);
  }
  const std::size_t short_list = std::min(kShortList, rated.size());
  std::partial_sort(rated.begin(), rated.begin() + static_cast<std::ptrdiff_t>(short_list), rated.end());

  // The language model on the short list; each word costs its prior.
  KeyClimber climber(text, scoring);
  std::vector<RankedFit> fits;
  for (std::size_t k = 0; k < short_list; ++k) {
    const std::uint32_t w = rated[k].second;
    KeyFit word;
    word.shifts = WordShifts(words[w], pair);
    word.cost = climber.Cost(word.shifts);
    // One word costs its choice among the words, whatever its length.
    RankedFit fit = Ranked(std::move(word), 0);
    fit.penalised += static_cast<std::int64_t>(std::llround(static_cast<double>(words.nats[w]) * model.scale));
    fit.word = true;
    fits.push_back(std::move(fit));
  }
  std::stable_sort(fits.begin(), fits.end(),
                   [](const RankedFit& a, const RankedFit& b) { return a.penalised < b.penalised; });
  // Two words typed as one key (MASSE: Masse, and Maße written out): the
  // commoner stays, so that they do not split the key's probability.
  std::vector<RankedFit> unique;
  for (RankedFit& fit : fits) {
    if (unique.size() == keep) break;
    const bool again =
        std::any_of(unique.begin(), unique.end(), [&](const RankedFit& u) { return u.fit.shifts == fit.fit.shifts; });
    if (!again) unique.push_back(std::move(fit));
  }
  fits = std::move(unique);
  return fits;
}

}  // namespace internal
}  // namespace tessaplex::analysis
