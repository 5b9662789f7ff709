// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status line of the analysis window and the time a job has left.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/analysis.h"
#include "engine/alphabet.h"

namespace tessaplex {

// What the status line says before its message: nothing before anything
// was found, then what the result says of the text.
struct StatusFacts {
  const analysis::AnalysisResult* result = nullptr;  // null before anything was found
  AlphabetMode mode = AlphabetMode::kStandardNormal;
  std::optional<std::int32_t> start_number;  // of the pair shown
  bool start_from_last_line = false;         // start_number came from the text's last line
};

// "2345 verschlüsselte Zeichen, Alphabet „Standard zufällig“, Startzahl
// 4711. ", the part of a long text analysed, then `message`; numbers in
// German form (core/german_numbers.h).
[[nodiscard]] QString StatusLine(const StatusFacts& facts, const QString& message);

// "noch 0:12 min" (or "noch 1:02:03 h") for a job that has run `elapsed_ms`
// and done `fraction` (0..1) of its work; "noch …" while nothing is done.
[[nodiscard]] QString TimeLeft(qint64 elapsed_ms, double fraction);

}  // namespace tessaplex
