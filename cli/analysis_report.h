// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What tessaplex-cli analyse writes: the German report for people (numbers
// in German form, core/german_numbers.h) and the JSON for scripts (plain
// numbers), both UTF-8.

#include <string>

#include "analysis/analysis.h"

namespace tessaplex::cli {

struct ReportContext {
  std::string input_name;                             // as typed, "-" for standard input
  std::string mode_name;                              // as the command line names it: "standard", ... (JSON)
  AlphabetMode mode = AlphabetMode::kStandardNormal;  // the report names it as the menu does
  analysis::Language language = analysis::Language::kGerman;
};

// The report: Friedman's table, Kasiski's repeats, the columns of the
// chosen length, the best keys and the first lines of the plain text.
std::string ReportText(const analysis::AnalysisResult& result, const ReportContext& context);

// The whole result as one JSON object.
std::string ResultJson(const analysis::AnalysisResult& result, const ReportContext& context);

}  // namespace tessaplex::cli
