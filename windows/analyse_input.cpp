// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/analyse_input.h"

#include <algorithm>
#include <string_view>

#include "analysis/analysis.h"
#include "engine/text_lines.h"
#include "windows/key_columns.h"

namespace tessaplex {
namespace {

// The last line of a field text with its line break, "" for an empty text.
std::string_view LastLine(std::string_view text) {
  std::string_view body = text;
  if (body.ends_with(kLineBreak)) body.remove_suffix(kLineBreak.size());
  const std::size_t brk = body.rfind(kLineBreak);
  return text.substr(brk == std::string_view::npos ? 0 : brk + kLineBreak.size());
}

}  // namespace

std::size_t CountEnciphered(std::string_view text, std::string_view alphabet) {
  const PositionTable positions(alphabet);
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [&](char c) { return positions[c] != 0; }));
}

PreparedInput PrepareInput(const AnalyseInput& input) {
  PreparedInput prepared;
  prepared.total_enciphered = CountEnciphered(input.text, input.pair.plain);
  prepared.known_start = input.start_number;
  std::string_view analysed = input.text;
  if (input.mode == AlphabetMode::kStandardRandom) {
    const analysis::SplitCodeText split = analysis::SplitStartNumberLine(LastLine(analysed));
    if (split.start_number) {
      analysed.remove_suffix(LastLine(analysed).size());
      if (!prepared.known_start) {
        prepared.known_start = split.start_number;
        prepared.start_from_last_line = true;
      }
    }
  }
  prepared.text_cut = analysed.size() > kAnalysedBytes;
  if (prepared.text_cut) analysed = TextStart(analysed, INT32_MAX, kAnalysedBytes);
  prepared.text = std::make_shared<const std::string>(analysed);
  return prepared;
}

}  // namespace tessaplex
