// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/invocation.h"

#include <array>
#include <utility>

#include "analysis/analysis.h"

namespace tessaplex::cli {
namespace {

// Answers questions about a parsed command line: which alphabet it selects, which values were
// typed, and whether its files suit the command. Mode names are matched against the list below, so
// a mode missing from it could not be chosen with -a. CheckFiles has to come before the run,
// because it supplies the "-" that commands reading one input expect to find.
constexpr std::array kModes = {AlphabetMode::kStandardNormal, AlphabetMode::kStandardRandom,
                               AlphabetMode::kExtendedNormal, AlphabetMode::kExtendedRandom};

}  // namespace

Failure UsageError(const QString& command, const QString& message) {
  // An empty command means none was recognised or applies, so the hint names the general help.
  const QString help =
      command.isEmpty() ? QStringLiteral("tessaplex-cli --help") : "tessaplex-cli " + command + " --help";
  return Failure(kExitUsage, (message + "\nMehr dazu: " + help).toStdString());
}

std::optional<AlphabetMode> ModeNamed(const QString& name) {
  for (const AlphabetMode mode : kModes) {
    // Compares with the name ModeName produces, so reading and showing a mode cannot drift apart.
    if (name == ModeName(mode)) return mode;
  }
  return std::nullopt;
}

QString ModeName(AlphabetMode mode) {
  const std::string_view name = analysis::ModeOptionName(mode);
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

Invocation::Invocation(QString command, std::map<Option, QString> values, QStringList files)
    : command_(std::move(command)), values_(std::move(values)), files_(std::move(files)) {}

AlphabetMode Invocation::mode() const {
  const std::optional<QString> name = Value(Option::kAlphabet);
  // Both a missing -a and an unknown name end at the standard alphabet, so this never throws.
  return name ? ModeNamed(*name).value_or(AlphabetMode::kStandardNormal) : AlphabetMode::kStandardNormal;
}

std::optional<QString> Invocation::Value(Option option) const {
  const auto found = values_.find(option);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

void CheckFiles(Files files, Invocation& invocation) {
  // A reference, not a copy: after set_files it shows the new list.
  const QStringList& given = invocation.files();
  const QString standard_input = QStringLiteral("-");
  switch (files) {
    case Files::kNone:
      if (!given.isEmpty()) throw invocation.UsageError("Unerwartetes Argument \u201E" + given[0] + "\u201C.");
      return;
    case Files::kOneInput:
      if (given.size() > 1) throw invocation.UsageError("Zu viele Dateien: \u201E" + given[1] + "\u201C.");
      if (given.isEmpty()) invocation.set_files({standard_input});
      // Must follow the default above: "encrypt --key-file -" with no input typed also claims
      // standard input twice. When --key-file is absent, the empty optional equals no string and
      // the test fails.
      if (invocation.Value(Option::kKeyFile) == standard_input && invocation.files().front() == standard_input) {
        throw invocation.UsageError("Text und Schlüsseldatei können nicht beide von der Standardeingabe kommen.");
      }
      return;
    case Files::kPlainAndCipher:
      // Also guards the two index accesses that follow.
      if (given.size() != 2) {
        throw invocation.UsageError(invocation.command() + " braucht genau zwei Dateien: KLARTEXT und GEHEIMTEXT.");
      }
      if (given[0] == standard_input && given[1] == standard_input) {
        throw invocation.UsageError("Nur eine der beiden Dateien kann die Standardeingabe (-) sein.");
      }
      return;
  }
}

}  // namespace tessaplex::cli
