// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/analyse_input.h"

#include "analysis/analysis.h"

namespace tessaplex {

PreparedInput PrepareInput(AnalyseInput input) {
  const analysis::CodeText code = analysis::ReadCodeText(input.text, input.mode, input.start_number);
  PreparedInput prepared;
  // The text is the field's, less its last line at most: a long text is
  // not copied.
  if (code.text.data() == input.text.data()) {
    input.text.resize(code.text.size());
    prepared.text = std::make_shared<const std::string>(std::move(input.text));
  } else {
    prepared.text = std::make_shared<const std::string>(code.text);
  }
  prepared.known_start = code.start_number;
  prepared.start_from_last_line = code.from_last_line;
  return prepared;
}

}  // namespace tessaplex
