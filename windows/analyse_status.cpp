// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/analyse_status.h"

#include <cmath>

#include "core/german_numbers.h"

namespace tessaplex {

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

QString SamePairSentence(const std::vector<std::int32_t>& start_numbers) {
  QString listed;
  for (std::size_t i = 0; i < start_numbers.size(); ++i) {
    if (i > 0) listed += i + 1 == start_numbers.size() ? QStringLiteral(" und ") : QStringLiteral(", ");
    listed += QString::number(start_numbers[i]);
  }
  if (start_numbers.empty()) return {};
  return start_numbers.size() == 1 ? QStringLiteral("Auch die Startzahl %1 ergibt dieselben Alphabete.").arg(listed)
                                   : QStringLiteral("Auch die Startzahlen %1 ergeben dieselben Alphabete.").arg(listed);
}

QString TimeLeft(qint64 elapsed_ms, double fraction) {
  if (fraction <= 1e-4) return QStringLiteral("noch …");
  const auto seconds =
      static_cast<qint64>(std::llround(static_cast<double>(elapsed_ms) / 1000.0 * (1 - fraction) / fraction));
  return QStringLiteral("noch ") + german::Duration(seconds);
}

}  // namespace tessaplex
