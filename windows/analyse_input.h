// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the analysis window is given and how it prepares it: the text as
// the main window holds it, without the start number line that a code
// file of "Standard zufällig" ends with, and the start number to use.
// No Qt.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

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
  // The cipher text, without a start number line; shared with the jobs
  // that read it on other threads (the library reads its start only).
  std::shared_ptr<const std::string> text;
  std::optional<std::int32_t> known_start;  // the input's, else the last line's
  bool start_from_last_line = false;        // known_start came from the last line
};

// Prepares `input` by the library's rule for code texts
// (analysis::ReadCodeText), taking over its text without a copy. Never
// throws but for lack of memory.
[[nodiscard]] PreparedInput PrepareInput(AnalyseInput input);

}  // namespace tessaplex
