// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/file_filter.h"

#include <QRegularExpression>

namespace tessaplex {

QStringList NameFiltersFromProgramFilter(const QString& filter) {
  QStringList filters;
  if (filter.isEmpty()) return filters;
  const QStringList parts = filter.split(QLatin1Char('|'));
  static const QRegularExpression kPatternSeparators(QStringLiteral("[;\\s]+"));
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(kPatternSeparators, Qt::SkipEmptyParts);
    // "*.*" matches every name on Windows, dotless ones included; in Qt
    // it would need a dot.
    for (QString& p : patterns) {
      if (p == QLatin1String("*.*")) p = QStringLiteral("*");
    }
    if (patterns.isEmpty()) patterns.append(QStringLiteral("*"));
    filters.append(parts[i].trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
  }
  return filters;
}

}  // namespace tessaplex
