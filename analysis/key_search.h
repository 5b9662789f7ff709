// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key search over all lengths: a climb for each length, more effort
// for the most promising ones, and the length chosen by a penalised
// likelihood, so that a multiple of the true length (which fits at least
// as well) does not win.

#include <atomic>
#include <vector>

#include "analysis/key_climber.h"

namespace tessaplex::analysis::internal {

// A key found for one length, ranked by its penalised cost.
struct RankedFit {
  KeyFit fit;                  // shifts reduced to their shortest period
  std::int64_t penalised = 0;  // cost plus the penalty for the key's length
  bool word = false;           // a word of the language's list (penalised as one word)
  // The textbook form's words: what the split of its plain text into words
  // adds to `penalised` (analysis/letter_words.h), 0 elsewhere.
  std::int64_t words = 0;
  // Not the best key of its length that the search found, but one of the
  // others kept for a later reading to weigh (SearchBreadth::spares).
  bool spare = false;
};

// `fit` with its shifts reduced to their shortest period, ranked by its
// cost plus `per_character` for each character of the reduced key.
[[nodiscard]] RankedFit Ranked(KeyFit fit, std::int64_t per_character);

// The order of ranked keys: the lower penalised cost first, on a tie the
// shorter key.
[[nodiscard]] bool RanksBefore(const RankedFit& a, const RankedFit& b) noexcept;

// Penalty per key character in model cost units: a key character is worth
// about this many nats of fit to the language.
[[nodiscard]] std::int64_t LengthPenalty(const LanguageModel& model, int alphabet_size);
// The penalty the search ranks the keys of `text` by: as above, and in
// mixed case, where each capital is also weighed as its word's first
// letter (PreparedText::capital_words), 1 + kWordsLengthPenalty times the
// words' weight as much: a key nearly as long as the text lets each
// capital pick the letter of its likeliest word, a fit worth more than a
// key character is otherwise.
[[nodiscard]] std::int64_t LengthPenalty(const PreparedText& text, const Scoring& scoring);

// The fewest letters to a key character that the words may read: with
// fewer, a key picks for nearly every column the shift that turns its two
// letters into short common words, and the split reads a wrong long key
// about as cheaply as the right short one. A key of more characters than
// that is left out of the keys ranked by words (RerankByWords) (a word key excepted: its
// word fixes its characters), unless no other is left. Chosen on help and
// messages: 2.5 and 3 found about the same keys (3 one key of 7 in 20
// letters fewer: such a key is left out whenever the climb rather than
// the word list finds it), and spare the refinement those keys' columns.
inline constexpr double kLeastLettersPerKeyCharacter = 2.5;

// How widely SearchKeys looks. A reading that ranks its keys afterwards
// (the textbook form's words, RerankByWords) can only choose among the
// keys the climbs reached.
struct SearchBreadth {
  // The first climbs' restarts at the lengths up to longest_finalist:
  // the usual ones times first_restarts, at most most_first_restarts (the
  // usual cap of 40 when lower).
  double first_restarts = 1;
  int most_first_restarts = 40;
  // The longest key length that may be a finalist (0: any); longer ones
  // keep the first climbs' usual restarts and are ranked as before.
  int longest_finalist = 0;
  // How many other keys each finalist length gives besides its best: the
  // cheapest others that its climbs ended at (marked `spare`).
  int spares = 0;
};

// The breadth for a short text of `letters` letters in the textbook form,
// ranked by its words afterwards. With three or four letters to a key
// character the first climbs' dozen restarts often miss the true length's
// key, a longer key reads better, and the true length is no finalist;
// keys too long for the words to read (kLeastLettersPerKeyCharacter) took
// finalist places; and a finalist's climbs end at keys a few columns
// apart, of which the quadgrams' best is often not the one that reads as
// words. So: four times the first restarts (at most 80) at the lengths the
// words read, only those as finalists, 8 spares each. Chosen on help and
// messages (docs/analysis.md, "The right key among the textbook form's
// candidates").
[[nodiscard]] SearchBreadth TextbookBreadth(std::size_t letters);

// Keys of lengths 1..max_length (at most the count of enciphered
// characters), best first, one per distinct key. Reports progress through
// control.progress; once control.stop is set, ends after the climb under
// way with what it has (empty when no length was tried). Deterministic
// when not stopped. The spares of `breadth` are ranked among the others;
// a key that is also the best of its length is none.
[[nodiscard]] std::vector<RankedFit> SearchKeys(const PreparedText& text, const Scoring& scoring, int max_length,
                                                const SearchControl& control, const SearchBreadth& breadth = {});

// The same search for one length only, with `restarts` restarts (-1: as
// many as the search of all lengths gives its finalists) and `moves` as
// its finalists get them (Moves::kColumns: a quick look).
[[nodiscard]] RankedFit SearchLength(const PreparedText& text, const Scoring& scoring, int length, int restarts,
                                     Moves moves = Moves::kChains);

// Shifts reduced to their shortest period ("ABAB" to "AB").
[[nodiscard]] std::vector<int> ShortestPeriod(const std::vector<int>& shifts);

}  // namespace tessaplex::analysis::internal
