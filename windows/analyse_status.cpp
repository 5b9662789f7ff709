// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/analyse_status.h"

#include <QLocale>
#include <cmath>

namespace tessaplex {
namespace {

QString Thousands(std::size_t n) { return QLocale(QLocale::German).toString(static_cast<qulonglong>(n)); }

}  // namespace

QString StatusLine(const StatusFacts& facts, const QString& message) {
  if (facts.result == nullptr) return message;
  const analysis::AnalysisResult& result = *facts.result;
  QString status = QStringLiteral("%1 Zeichen des Alphabets, %2")
                       .arg(Thousands(result.enciphered), QString::fromUtf8(analysis::ModeName(facts.mode)));
  if (facts.start_number) status += QStringLiteral(", Startzahl %1").arg(*facts.start_number);
  if (facts.start_from_last_line) status += QStringLiteral(" (aus der letzten Zeile)");
  status += QStringLiteral(". ");
  if (result.text_cut()) {
    status += QStringLiteral("Analysiert wird der Anfang des Textes (%1 von %2 Zeichen). ")
                  .arg(Thousands(result.analysed_characters), Thousands(result.total_characters));
  }
  return status + message;
}

QString TimeLeft(qint64 elapsed_ms, double fraction) {
  if (fraction <= 1e-4) return QStringLiteral("noch …");
  const auto seconds =
      static_cast<qint64>(std::llround(static_cast<double>(elapsed_ms) / 1000.0 * (1 - fraction) / fraction));
  if (seconds >= 3600) {
    return QStringLiteral("noch %1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
  }
  return QStringLiteral("noch %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace tessaplex
