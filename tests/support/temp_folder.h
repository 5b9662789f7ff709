// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh temporary folder for one test, its files written and read as
// bytes. Removed with everything in it when the test ends.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <string_view>

namespace tessaplex::testing {

class TempFolder {
 public:
  TempFolder();

  // False when the folder could not be made; tests check it in SetUp.
  bool valid() const { return dir_.isValid(); }
  // The folder's canonical path (no links), as programs report it.
  const QString& root() const { return root_; }
  QString Path(const QString& name) const { return root_ + "/" + name; }

  // Writes `bytes` as the whole file `name`; a failure fails the test.
  void Write(const QString& name, std::string_view bytes) const;
  // The bytes of the file `name`, "<missing>" when it cannot be read.
  std::string Read(const QString& name) const;
  // The folder's entries, hidden ones included, sorted by name.
  QStringList Entries() const;

 private:
  QTemporaryDir dir_;
  QString root_;
};

}  // namespace tessaplex::testing
