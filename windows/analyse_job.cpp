// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/analyse_job.h"

#include "engine/random.h"
#include "windows/analyse_input.h"

namespace tessaplex {
namespace {

bool Stopping(const analysis::SearchControl& control) { return control.stop != nullptr && control.stop->load(); }

}  // namespace

AnalyseFound RunAnalyseRequest(const AnalyseRequest& request, const analysis::SearchControl& control) {
  const std::string& text = *request.text;
  const analysis::AnalysisOptions& options = request.options;
  AnalyseFound found;
  found.language = options.language;
  found.pair_known = request.pair_known;
  if (!request.pair_known) {
    // Without the pair only the steps that do not depend on it: under any
    // pair a column is a simple substitution of the same shape.
    Generator generator;
    const AlphabetPair any = PairForMode(options.mode, generator, 0);
    found.result.enciphered = CountEnciphered(text, any.plain);
    found.result.friedman = analysis::Friedman(text, any, options.language, options.max_length);
    found.result.kasiski = analysis::Kasiski(text, any, options.max_length);
    return found;
  }
  found.result = analysis::Analyse(text, options, control);
  if (found.result.keys.empty() || found.result.stopped) return found;
  found.start_number = found.result.keys.front().start_number;
  for (int length = 1; length <= options.max_length && !Stopping(control); ++length) {
    found.columns.push_back(analysis::Columns(text, found.result.pair, options.language, length));
  }
  return found;
}

}  // namespace tessaplex
