// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The textbook form's plain text read as words. Written without word
// breaks (letters only, umlauts as AE, OE, UE, ß as SS), a text still
// splits into the words of its language, and under a key one or two
// columns off it mostly does not: each wrong letter breaks a word, while
// a quadgram over letters sees little more than four letters that read a
// little worse. The reading splits a plain text into listed words (each
// costing -ln of its share among the training text's words) and unlisted
// stretches (a cost per letter and one per stretch), and takes the
// cheapest split. The key search uses it last, for short texts in the
// textbook form only: it reranks the keys found by their n-gram cost plus
// the weighted split, and refines the best few under that sum
// (RerankByWords).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/key_search.h"
#include "analysis/prepared_text.h"
#include "analysis/scoring.h"

namespace tessaplex::analysis::internal {

// The cost, in nats, of the cheapest split of `letters` (each 0..25 for
// A..Z) into the words of `language`'s list (analysis/models/*_letter_words.txt)
// and stretches of letters the list lacks: a listed word costs -ln of its
// share among all words of the training text, an unlisted stretch
// kStretchNats and kUnlistedLetterNats per letter. 0 for no letters; a
// symbol above 25 is read as an unlisted letter. Works in O(letters x the
// longest listed word).
[[nodiscard]] double SplitCost(std::span<const std::uint8_t> letters, Language language);

// The same for a text of capitals A-Z (anything else read as an unlisted
// letter): for tests and a look at a plain text.
[[nodiscard]] double SplitCost(std::string_view capitals, Language language);

// The cheapest split itself, its words joined by blanks (unlisted
// stretches as they stand): what SplitCost costs.
[[nodiscard]] std::string SplitWords(std::string_view capitals, Language language);

// What an unlisted stretch costs: per letter, and once. Chosen on help
// and messages: 3 to 5 nats each found the same keys.
inline constexpr double kUnlistedLetterNats = 4.0;
inline constexpr double kStretchNats = 4.0;

// The weight of the split beside the n-gram cost for `language`: 1 for
// both. Chosen on help and messages: 0.5 to 2 found about as many keys,
// 3 fewer English ones.
[[nodiscard]] double LetterWordWeight(Language language) noexcept;

// For a text read in the textbook form (SymbolSet::kLetters): leaves out
// every key of fewer than 2.5 letters to a key character (not a word key;
// unless no other is left), whose columns the split would fill with short
// words; adds to each fit's `penalised` (and records in its `words`) LetterWordWeight
// times the split of its plain text (model units) and one more key length
// penalty per key character (none for a word key, which keeps its word's
// penalty); then refines the three best under that sum: every shift of
// every column, then pairs of columns with their likeliest shifts, then
// a few columns thrown (repeatably, half of them to one of their
// likeliest shifts) and climbed back, adding each key so found; leaves
// `fits` best first by the sum, one entry per key. `text` and `scoring`
// as the climb had them. Each trial costed by WordsSum; costs about keys
// refined x key length^2 x letters: for short texts (the search calls it
// up to kMostShortTextLetters letters).
void RerankByWords(const PreparedText& text, const Scoring& scoring, Language language, std::vector<RankedFit>& fits);

struct WordTrie;

// The sum that RerankByWords refines a key under: the n-gram cost of its
// plain text (the letters model, every window), `per_character` per key
// character and `weight` times its split (SplitCost), rounded. Set takes a
// key and reads it whole; Try then costs the same key with one or two
// columns changed from what they change alone: the windows over the
// changed letters, the listed words whose reading from some letter on
// reaches one (the others' are kept from Set), and the split from the
// first such word's letter on (the split before it kept). Try returns
// exactly what Set would for the changed key (Full is that reading from
// scratch, for tests).
class WordsSum {
 public:
  WordsSum(const PreparedText& text, const LanguageModel& model, Language language, double weight,
           std::int64_t per_character);

  std::int64_t Set(const std::vector<int>& shifts);
  // The key set with column `a` at shift `shift_a` and, when `b` >= 0 (not
  // `a`), column `b` at `shift_b`.
  std::int64_t Try(int a, int shift_a, int b = -1, int shift_b = 0);
  [[nodiscard]] std::int64_t Full(const std::vector<int>& shifts) const;

 private:
  struct Edge {
    std::uint32_t end;  // the letter after the word
    float nats;
  };
  // The words listed from `start` on in `plain_`, appended to `out`;
  // returns the last letter read.
  std::size_t Walk(std::size_t start, std::vector<Edge>& out) const;
  // The symbol of slot `slot` under `shift`.
  [[nodiscard]] std::uint8_t PlainOf(std::size_t slot, int shift) const noexcept;

  const PreparedText& text_;
  const LanguageModel& model_;
  const WordTrie& trie_;
  Language language_;
  double weight_;
  std::int64_t per_character_;

  std::vector<int> shifts_;
  std::vector<std::uint8_t> plain_;
  std::vector<std::uint32_t> windows_;  // each window's cost, by its first symbol
  std::int64_t ngram_ = 0;
  std::vector<std::vector<std::uint32_t>> columns_;  // each column's slots, ascending
  // The words listed from each letter: edges_[edge_begin_[i] .. edge_begin_[i + 1]),
  // and the last letter each reading looked at.
  std::vector<std::uint32_t> edge_begin_;
  std::vector<Edge> edges_;
  std::vector<std::uint32_t> read_to_;
  std::vector<double> word_, stretch_;  // the split's programme (see Cheapest)
  double split_ = 0;
  // Scratch for Try.
  std::vector<std::uint32_t> changed_;
  std::vector<std::uint8_t> saved_;
  std::vector<std::int32_t> trial_index_;  // per letter: its trial words' entry in trial_begin_, or -1
  std::vector<std::uint32_t> trial_starts_, trial_begin_;
  std::vector<Edge> trial_edges_;
  std::vector<double> trial_word_, trial_stretch_;
};

}  // namespace tessaplex::analysis::internal
