// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the analysis window shows of a key, column by column: the letter
// shares of a column deciphered with one key character (beside the
// language's, analysis::LetterShares) and the places of the alphabet the
// chart has room for, the key of each column's best letters, and the
// start of a text for the plain text preview. No Qt.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis.h"

namespace tessaplex {

// The share of each character of pair.plain in `column` once it is
// deciphered with `key_char`, in the order of pair.plain; all 0 for an
// empty column. A key character outside the code alphabet deciphers as
// its first character does.
std::vector<double> DecipheredShares(const analysis::ColumnTable& column, const AlphabetPair& pair, char key_char);

// The places of the plain alphabet that a column chart shows, in the
// alphabet's order: all of a short alphabet, the language's most frequent
// ones of a long one (104 bars would leave no room for their labels).
// `language_shares` as analysis::LetterShares gives them.
std::vector<std::size_t> ChartPlaces(const std::vector<double>& language_shares);

// shares[place] for each of `places`; 0 for a place beyond `shares`.
std::vector<double> SharesAt(const std::vector<double>& shares, const std::vector<std::size_t>& places);

// The key made of each column's best fitting character (the first of its
// `best` list); "" when there are no columns.
std::string BestLettersKey(const std::vector<analysis::ColumnTable>& columns);

// The start of a field text: at most `lines` lines and at most `bytes`
// bytes, whichever ends first.
std::string_view TextStart(std::string_view text, int lines, std::size_t bytes);

// The character after (step > 0) or before (step < 0) `c` in `alphabet`,
// wrapping around; the first character when c is not in it.
char StepInAlphabet(std::string_view alphabet, char c, int step);

}  // namespace tessaplex
