// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/analyse_status.h"

#include <cmath>

#include "core/german_numbers.h"

namespace tessaplex {

// Builds the German texts on the state of an analysis: the facts of the result followed by the
// caller's message, and an estimate of the time left. Both functions depend on their arguments
// alone and keep no state.
QString StatusLine(const StatusFacts& facts, const QString& message) {
  if (facts.result == nullptr) return message;
  const analysis::AnalysisResult& result = *facts.result;
  QString status = QStringLiteral("%1 verschlüsselte Zeichen, Alphabet „%2“")
                       .arg(german::Integer(result.enciphered), QString::fromUtf8(analysis::ModeName(facts.mode)));
  // A start number is shown as it is typed, so that it can be typed again.
  if (facts.start_number) status += QStringLiteral(", Startzahl %1").arg(*facts.start_number);
  if (facts.start_from_last_line) status += QStringLiteral(" (aus der letzten Zeile)");
  status += QStringLiteral(". ");
  if (result.text_cut()) {
    status += QStringLiteral("Analysiert wird der Anfang des Textes (%1 von %2 Zeichen). ")
                  .arg(german::Integer(result.analysed_characters), german::Integer(result.total_characters));
  }
  return status + message;
}

QString TimeLeft(qint64 elapsed_ms, double fraction) {
  // Keeps the division below away from zero and from wild estimates at the very start.
  if (fraction <= 1e-4) return QStringLiteral("noch …");
  // Assumes a steady pace: 30000 ms for a fraction of 0.25 give 30 * 0.75 / 0.25 = 90 seconds.
  const auto seconds =
      static_cast<qint64>(std::llround(static_cast<double>(elapsed_ms) / 1000.0 * (1 - fraction) / fraction));
  return QStringLiteral("noch ") + german::Duration(seconds);
}

}  // namespace tessaplex
