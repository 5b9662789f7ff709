// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keys that are words: learners mostly take a word as their key. Every
// word of the language's list (words of 4 to 16 letters of a Debian word
// list that its training text uses, analysis/models/*_words.txt) is tried
// as a key: a quick rating by letter frequencies per column picks the
// most promising, the language model rates those. A word key costs the
// search less than a random key of its length, as a word is far likelier.

#include <string>
#include <vector>

#include "analysis/key_search.h"
#include "analysis/prepared_text.h"
#include "engine/alphabet.h"

namespace tessaplex::analysis::internal {

// The words of the language's list, as the list writes them (Windows-1252).
[[nodiscard]] const std::vector<std::string>& KeyWords(Language language);

// The key shifts of `word` under `pair`: each character's place in the
// code alphabet; a character outside it (an umlaut typed into a standard
// key) enciphers as the first one, shift 0.
[[nodiscard]] std::vector<int> WordShifts(std::string_view word, const AlphabetPair& pair);

// The best `keep` word keys of at most `max_length` characters for `text`,
// best first, their shifts reduced to the shortest period and penalised
// with the cost of choosing one word of the list. Standard alphabet: the
// words in capitals, and those with umlauts or ß also as a learner types
// them there (SCHLUESSEL, GRUESSE); extended: as written, in capitals and
// in small letters. Empty when the text is too long to need them (the climb finds
// any key there) or no word fits.
[[nodiscard]] std::vector<RankedFit> SearchWordKeys(const PreparedText& text, const Scoring& scoring,
                                                    const AlphabetPair& pair, Language language, int max_length,
                                                    std::size_t keep);

}  // namespace tessaplex::analysis::internal
