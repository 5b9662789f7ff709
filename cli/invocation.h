// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run of a command as the command line asks for it: the options given,
// with their values as typed, and the files. Parsing checks only the form;
// numbers and files are read when the command runs.

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

#include "cli/command_table.h"
#include "cli/failure.h"
#include "cli/text_io.h"
#include "engine/alphabet.h"

namespace tessaplex::cli {

// A usage failure (kExitUsage) whose message ends with where to read more:
// the help of `command`, or the general help when `command` is empty.
[[nodiscard]] Failure UsageError(const QString& command, const QString& message);

class Invocation {
 public:
  // `values` holds every option given (a switch with an empty value);
  // `files` the arguments after the options, as typed.
  Invocation(QString command, std::map<Option, QString> values, QStringList files);

  const QString& command() const { return command_; }
  bool Has(Option option) const { return values_.contains(option); }
  // The value as typed, or nullopt when the option was not given.
  std::optional<QString> Value(Option option) const;

  // -a, or the standard alphabet (also for an unknown name, which the
  // check of -a refuses).
  AlphabetMode mode() const;
  // --utf8 or Windows-1252.
  TextEncoding encoding() const { return Has(Option::kUtf8) ? TextEncoding::kUtf8 : TextEncoding::kWindows1252; }
  // -o, or "-" for standard output.
  QString output() const { return Value(Option::kOutput).value_or(QStringLiteral("-")); }
  // The files, "-" for standard input, after Files::kOneInput gave "-"
  // when none was typed.
  const QStringList& files() const { return files_; }
  void set_files(QStringList files) { files_ = std::move(files); }

  // A usage failure of this command (see UsageError).
  [[nodiscard]] Failure UsageError(const QString& message) const { return cli::UsageError(command_, message); }

 private:
  QString command_;
  std::map<Option, QString> values_;
  QStringList files_;
};

// The alphabet called `name` on the command line ("standard", ...), or
// nullopt; and the name of `mode`.
std::optional<AlphabetMode> ModeNamed(const QString& name);
QString ModeName(AlphabetMode mode);

// Throws UsageError when the files do not fit `files`: too many or too few,
// standard input named twice (also by --key-file -). Adds "-" for an
// absent EINGABE.
void CheckFiles(Files files, Invocation& invocation);

}  // namespace tessaplex::cli
