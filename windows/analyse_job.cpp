// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/analyse_job.h"

namespace tessaplex {

// Runs the analysis first and then, only if it knew the pair, found a key and was not stopped,
// builds the column tables for each key length. The start number is taken from the first key in
// the result.
AnalyseFound RunAnalyseRequest(const AnalyseRequest& request, const analysis::SearchControl& control) {
  const analysis::AnalysisOptions& options = request.options;
  AnalyseFound found;
  found.language = options.language;
  found.result = analysis::Analyse(*request.text, options, control);
  found.pair_known = found.result.verdict != analysis::Verdict::kPairUnknown;
  if (!found.pair_known || found.result.keys.empty() || found.result.stopped) return found;
  found.start_number = found.result.keys.front().start_number;
  const std::string_view analysed = analysis::AnalysedPart(*request.text);
  for (int length = 1; length <= options.max_length; ++length) {
    // Polled once per length. A stop seen at length 8 leaves the tables for 1 to 7 and marks the
    // result stopped, although the analysis itself had completed.
    if (control.stop != nullptr && control.stop->load()) {
      found.result.stopped = true;
      break;
    }
    found.columns.push_back(analysis::Columns(analysed, found.result.pair, options.language, length));
  }
  return found;
}

}  // namespace tessaplex
