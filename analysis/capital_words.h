// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The capitals of mixed case read as words. Only the capitals are
// enciphered there; the small letters after a capital, up to the word's
// end, are known plain text, so each capital's plain letter can be
// weighed against the capitalised words of the language that end so
// ("?chule" is a Schule far more often than anything else). The cost of
// each letter at each capital is computed once per text; the key search
// adds it to the windows' costs (analysis/key_climber.h,
// analysis/chain_move.h).

#include <cstdint>
#include <string_view>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/prepared_text.h"

namespace tessaplex::analysis::internal {

// For each enciphered character of `text` (in slot order) and each model
// symbol s of the standard set: the cost, in the standard model's units,
// of the plain letter s at that capital given the letters that follow it
// in its word (CapitalWordWeight times -ln P(s | the rest of the word, a
// capitalised word)), less that of s among the capitals alone, lowered so
// that each capital's cheapest letter costs 0; at most 255. Entry
// [slot * symbols + s].
// Empty when `text` is not read in the standard symbols (its
// plain_symbol are not all letters). A word the list does not hold backs
// off, letter by letter, to the words that begin alike, so that an
// unknown name costs little either way.
[[nodiscard]] std::vector<std::uint8_t> CapitalWordCosts(const PreparedText& text, Language language);

// The words' weight beside the windows' costs: German 2, English 1.
// Chosen on solves of help, messages and missions: in German a weight of 2
// found the most keys of 20 in 100 capitals (1 and 1.5 a few fewer on
// messages, 3 fewer on missions; taking off what the first three symbols
// after the capital tell, which the windows read too, fewer); in English,
// whose capitals are fewer and more often names, 2 found fewer keys of 20
// on missions than the windows alone, 1 as many.
[[nodiscard]] double CapitalWordWeight(Language language) noexcept;

// Sets text.capital_words to CapitalWordCosts(text, language) and
// text.capital_words_weight to the weight they were made with (0 when
// empty).
void WeighCapitalsAsWords(PreparedText& text, Language language);

// The capitalised words of `language` behind it, as
// analysis/models/make_models.py counts them in the training text: each a
// capital A-Z and the letters after it in standard symbols, with "." after
// a word that a non-letter ends; `count` times. In byte order.
struct CapitalWord {
  std::string_view word;
  std::uint32_t count = 0;
};
[[nodiscard]] const std::vector<CapitalWord>& CapitalWords(Language language);

}  // namespace tessaplex::analysis::internal
