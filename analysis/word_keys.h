// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keys that are words: learners mostly take a word as their key. Every
// word of the language's lists (words of 4 to 16 letters of Debian's word
// lists with their inflected forms, and common first names, most common
// in the training text first: analysis/models/*_words.txt) is tried as a
// key: a quick rating by letter frequencies per column and the word's
// prior picks the most promising, the language model rates those. A word
// key costs the search its prior, far less than a random key of its
// length, and the commoner the word, the less.

#include <string>
#include <string_view>
#include <vector>

#include "analysis/key_search.h"
#include "analysis/prepared_text.h"
#include "engine/alphabet.h"

namespace tessaplex::analysis::internal {

// The words of the language's list, as the list writes them (Windows-1252;
// views into the embedded list), most common first, and each one's prior
// cost in nats.
struct WordList {
  std::vector<std::string_view> words;
  std::vector<float> nats;
};
[[nodiscard]] const WordList& KeyWords(Language language);

// The key shifts of `word` under `pair`: each character's place in the
// code alphabet; a character outside it (an umlaut typed into a standard
// key) enciphers as the first one, shift 0.
[[nodiscard]] std::vector<int> WordShifts(std::string_view word, const AlphabetPair& pair);

// The best `keep` word keys of at most `max_length` characters for `text`,
// best first, one entry per key, their shifts reduced to the shortest
// period and penalised with the word's prior. Standard alphabet: the
// words in capitals, and those with umlauts or ß also as a learner types
// them there (SCHLUESSEL, GRUESSE); extended: as written, in capitals and
// in small letters. Empty when the text is too long to need them (the climb finds
// any key there) or no word fits.
[[nodiscard]] std::vector<RankedFit> SearchWordKeys(const PreparedText& text, const Scoring& scoring,
                                                    const AlphabetPair& pair, Language language, int max_length,
                                                    std::size_t keep);

}  // namespace tessaplex::analysis::internal
