// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis on arbitrary bytes in every alphabet mode: it either
// refuses the text with its own message or returns a result whose parts
// agree with each other (keys of the pair's alphabet, the plain text of
// the best key, columns for the chosen length). Key lengths and start
// number ranges are kept small so that each input takes milliseconds.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/analysis.h"
#include "fuzz_input.h"

namespace {

namespace analysis = tessaplex::analysis;
using tessaplex::AlphabetMode;
using tessaplex::fuzz::Check;

constexpr AlphabetMode kModes[] = {AlphabetMode::kStandardNormal, AlphabetMode::kStandardRandom,
                                   AlphabetMode::kExtendedNormal, AlphabetMode::kExtendedRandom};

bool IsRandom(AlphabetMode mode) {
  return mode == AlphabetMode::kStandardRandom || mode == AlphabetMode::kExtendedRandom;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessaplex::fuzz::Input in(data, size);
  const std::uint8_t choice = in.Byte();
  analysis::AnalysisOptions options;
  options.mode = kModes[choice % 4];
  options.language = (choice & 4) != 0 ? analysis::Language::kEnglish : analysis::Language::kGerman;
  options.max_length = 1 + in.Byte() % 12;
  if ((choice & 8) != 0) options.key_length = 1 + in.Byte() % 12;
  options.ranked_keys = 1 + in.Byte() % 5;
  const std::int32_t start = in.Int32();
  if (IsRandom(options.mode)) {
    if ((choice & 16) != 0) {
      // A handful of start numbers around the given one.
      const auto first = static_cast<std::uint32_t>(start);
      options.unknown_start = analysis::StartRange{first, first + (in.Byte() % 4)};
    } else {
      options.start_number = start;
    }
  }
  std::atomic<bool> stop{(choice & 32) != 0};
  const std::string text(in.Rest());

  analysis::AnalysisResult result;
  try {
    result = analysis::Analyse(text, options, analysis::SearchControl{{}, &stop});
  } catch (const analysis::InputError&) {
    return 0;  // too few alphabet characters: refused with its message
  }
  Check(result.pair.plain.size() == result.pair.code.size(), "a pair of unequal alphabets");
  Check(!result.friedman.lengths.empty(), "no Friedman lengths");
  if (result.keys.empty()) {
    Check(result.stopped || result.verdict == analysis::Verdict::kPairUnknown, "no key without a stop");
    return 0;
  }
  Check(result.keys.size() <= static_cast<std::size_t>(options.ranked_keys), "more keys than asked for");
  Check(result.chosen_length >= 1, "no key length chosen");
  Check(result.columns.size() == static_cast<std::size_t>(result.chosen_length), "columns differ from the length");
  for (const analysis::RankedKey& key : result.keys) {
    Check(!key.key.empty(), "an empty key");
    Check(key.confidence >= 0 && key.confidence <= 1, "confidence outside 0..1");
    Check(!std::isnan(key.score), "a score that is no number");
  }
  for (const char c : result.keys.front().key) {
    Check(result.pair.plain.find(c) != std::string::npos, "a key character outside the alphabet");
  }
  if (!result.text_cut()) {
    Check(result.plain_text == analysis::Decipher(text, result.pair, result.keys.front().key),
          "the plain text is not the text deciphered with the best key");
  }
  return 0;
}
