// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one job of the analysis window computes: the first analysis of the
// text, or a search for a start number or a generated key, with the
// columns of every key length for the column page. Pure work on its
// arguments, so that it runs on any thread. No Qt.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis.h"

namespace tessaplex {

// The longest key the window tries, and the key lengths its charts show.
inline constexpr int kLongestKey = analysis::kLongestKeyTried;

struct AnalyseRequest {
  std::shared_ptr<const std::string> text;  // never null
  analysis::AnalysisOptions options;
};

// What a job found.
struct AnalyseFound {
  analysis::AnalysisResult result;
  // The columns of every key length 1..options.max_length under
  // result.pair, columns[length - 1]; empty without a pair or a key.
  std::vector<std::vector<analysis::ColumnTable>> columns;
  analysis::Language language = analysis::Language::kGerman;
  bool pair_known = false;                   // the library knew the pair (no kPairUnknown)
  std::optional<std::int32_t> start_number;  // of the best key, when searched
};

// Runs `request`. Throws what analysis::Analyse throws (InputError for a
// text too short, std::bad_alloc). When control.stop is set it ends soon,
// with result.stopped set.
[[nodiscard]] AnalyseFound RunAnalyseRequest(const AnalyseRequest& request, const analysis::SearchControl& control);

}  // namespace tessaplex
