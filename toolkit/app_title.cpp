// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/app_title.h"

#include <QCoreApplication>

namespace tessaplex {

QString ApplicationTitleOf(const QString& path) {
  const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  QString name = path.mid(slash + 1);
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot >= 0) name.truncate(dot);
  if (name.isEmpty()) return name;
  // The first character may be a surrogate pair; it stays as it is.
  const qsizetype first = name.front().isHighSurrogate() && name.size() > 1 ? 2 : 1;
  return name.left(first) + name.mid(first).toLower();
}

QString ApplicationTitle() {
  if (!QCoreApplication::instance()) return {};
  return ApplicationTitleOf(QCoreApplication::applicationFilePath());
}

}  // namespace tessaplex
