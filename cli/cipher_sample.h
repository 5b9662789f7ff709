// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cipher text that `analyse` reads, held only as far as the analysis
// needs it, so that a file of any size costs the memory of its analysed
// part: the analysis reads the text's start (analysis::AnalysedPart), the
// report counts the whole text, and a code file of "standard-random" ends
// with its start number line.

#include <QString>
#include <atomic>
#include <functional>
#include <string>

#include "analysis/analysis.h"
#include "cli/text_io.h"

namespace tessaplex::cli {

// The end of the text that is kept beside its start: a start number line
// is far shorter, so a longer last line is never one.
inline constexpr std::size_t kKeptEnd = 4096;

struct CipherTextSample {
  // The whole field text when it is short; else its first
  // analysis::kAnalysedCharacters characters.
  std::string start;
  // Of a long text: the rest after `start`, counted, and its last
  // characters (at most about 2 * kKeptEnd, at least kKeptEnd).
  analysis::UnreadRest rest;
  std::string end;

  [[nodiscard]] bool whole() const noexcept { return rest.characters == 0; }
};

// Reads the file `name` ("-": standard input) as ReadFieldText does and
// counts the alphabet characters of `mode` in what it does not keep.
// `progress` gets the fraction read of a file of known size; reading ends
// early, throwing what `stopped` throws, once `stopped` returns true (it
// is asked after each block). Throws as ReadFieldText.
[[nodiscard]] CipherTextSample ReadCipherTextSample(const QString& name, TextEncoding encoding, AlphabetMode mode,
                                                    const std::function<void(double)>& progress,
                                                    const std::function<void()>& throw_if_stopped);

// The last line of the text as ReadCodeText reads it, with the start
// number line split off: `sample.end` from its first line start on, or
// empty when the last line began before it (then it is no start number
// line).
[[nodiscard]] std::string_view EndFromLineStart(const CipherTextSample& sample);

}  // namespace tessaplex::cli
