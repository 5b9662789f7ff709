// SPDX-License-Identifier: GPL-3.0-or-later
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace tessaplex::testing {

// Keeps a QTemporaryDir and builds paths on its canonical root; dir_ is declared before root_, so
// the folder exists when root_ is computed.
TempFolder::TempFolder() : root_(QDir(dir_.path()).canonicalPath()) {}

void TempFolder::Write(const QString& name, std::string_view bytes) const {
  QFile file(Path(name));
  // A failed ASSERT leaves only this helper; the calling test records the failure and runs on.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
  ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

std::string TempFolder::Read(const QString& name) const {
  QFile file(Path(name));
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll().toStdString();
}

QStringList TempFolder::Entries() const {
  return QDir(root_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace tessaplex::testing
