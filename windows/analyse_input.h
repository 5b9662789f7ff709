// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the analysis window is given and how it prepares it: the text as
// the main window holds it, cut to the start the analysis reads, with the
// start number a code file of "Standard zufällig" carries in its last
// line. No Qt.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/alphabet.h"

namespace tessaplex {

// What the window analyses, as the main window holds it.
struct AnalyseInput {
  std::string text;  // the input field's text (Windows-1252, CR LF breaks)
  AlphabetMode mode = AlphabetMode::kStandardNormal;
  AlphabetPair pair;  // the pair in force
  // Random modes: the start number the pair in force was built from, when
  // there is one.
  std::optional<std::int32_t> start_number;
};

// The input made ready for the analysis.
struct PreparedInput {
  // The analysed start of the text, without a start number line; shared
  // with the jobs that read it on other threads.
  std::shared_ptr<const std::string> text;
  bool text_cut = false;                    // the text was longer than kAnalysedBytes
  std::size_t total_enciphered = 0;         // characters of the pair in the whole text
  std::optional<std::int32_t> known_start;  // the input's, else the last line's
  bool start_from_last_line = false;        // known_start came from the last line
};

// The window analyses the start of a long text only: a few thousand
// characters break any key the window tries, and a search's time grows
// with the text.
inline constexpr std::size_t kAnalysedBytes = 16000;

// How many characters of `text` are in `alphabet`, the enciphered ones.
[[nodiscard]] std::size_t CountEnciphered(std::string_view text, std::string_view alphabet);

// Prepares `input`. A text of "Standard zufällig" whose last line is an
// integer loses that line (its characters are none of the alphabet's);
// without a known start number its number is the best guess. Never throws
// but for lack of memory.
[[nodiscard]] PreparedInput PrepareInput(const AnalyseInput& input);

}  // namespace tessaplex
