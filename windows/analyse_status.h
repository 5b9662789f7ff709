// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status line of the analysis window and the time a job has left.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/alphabet.h"

namespace tessaplex {

// What the status line says before its message.
struct StatusFacts {
  // Enciphered characters of the analysed text; nullopt before anything
  // was found, and then nothing but the cut below is said.
  std::optional<std::size_t> enciphered;
  AlphabetMode mode = AlphabetMode::kStandardNormal;
  std::optional<std::int32_t> start_number;  // of the pair shown
  bool start_from_last_line = false;         // start_number came from the text's last line
  bool text_cut = false;                     // only the text's start is analysed
};

// "2.345 Zeichen des Alphabets, Standard normal, Startzahl 4711. " and so
// on, then `message`.
[[nodiscard]] QString StatusLine(const StatusFacts& facts, const QString& message);

// "noch m:ss" (or "noch h:mm:ss") for a job that has run `elapsed_ms` and
// done `fraction` (0..1) of its work; "noch …" while nothing is done.
[[nodiscard]] QString TimeLeft(qint64 elapsed_ms, double fraction);

}  // namespace tessaplex
