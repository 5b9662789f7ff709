// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/help_text.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tessaplex::cli {
namespace {

// Builds the help and version texts from the command table, so a new row there shows up here
// without further work. Rows become pairs of term and description, which TwoColumns lays out; the
// fixed text around them is joined on. The functions only return strings and leave printing to the
// caller.
const QString kProgram = QStringLiteral("tessaplex-cli");

// "  -a, --alphabet MODUS" or "      --key-file DATEI".
QString OptionTerm(const OptionUse& use) {
  const OptionEntry& entry = EntryOf(use.option);
  QString term = QStringLiteral("  ");
  // A one-letter first name means a long name follows, which back() fetches. Options without a
  // short form get four extra spaces, the width of "-a, ", so the long names line up.
  if (entry.names.front().size() == 1) {
    term += "-" + entry.names.front() + ", --" + entry.names.back();
  } else {
    term += "    --" + entry.names.front();
  }
  if (const QString value_name = ValueNameOf(use); !value_name.isEmpty()) term += " " + value_name;
  return term;
}

// Terms in a column, their descriptions beside them; a description's
// further lines are indented to the same column.
QString TwoColumns(const std::vector<std::pair<QString, QString>>& rows) {
  // The longest term sets the column. In the command list that is "  reconstruct" with 13
  // characters, so with the gap of 2 each summary starts after 15.
  qsizetype width = 0;
  for (const auto& row : rows) width = std::max(width, row.first.size());
  width += 2;
  QString text;
  for (const auto& [term, description] : rows) {
    QString indented = description;
    // The indent goes in after each line break, since the first line already stands beside its
    // term.
    indented.replace('\n', "\n" + QString(width, ' '));
    text += term.leftJustified(width) + indented + "\n";
  }
  return text;
}

}  // namespace

QString GeneralHelp() {
  std::vector<std::pair<QString, QString>> commands;
  for (const CommandEntry& entry : AllCommands()) commands.emplace_back("  " + entry.name, entry.summary);

  return "Aufruf: " + kProgram + " BEFEHL [OPTIONEN] [DATEI \u2026]\n\n" +
         "Ver- und entschlüsselt Texte mit dem Vigenère-Verfahren wie das Fenster von\n"
         "Tessaplex. Dateien sind Windows-1252-Text mit CR LF als Zeilenumbruch und\n"
         "mit denen des Fensters austauschbar.\n\n"
         "Befehle:\n" +
         TwoColumns(commands) + "\nOptionen:\n" +
         TwoColumns({{"  -h, --help", "zeigt diese Hilfe"}, {"  -v, --version", "zeigt die Versionsnummer"}}) +
         "\nDie Optionen eines Befehls zeigt \u201E" + kProgram + " BEFEHL --help\u201C.\n" +
         "Rückgabewert: 0 bei Erfolg, 1 bei einem Fehler, 2 bei falschem Aufruf.\n";
}

QString CommandHelp(const CommandEntry& command) {
  std::vector<std::pair<QString, QString>> options;
  // Uses the command's own wording where it has some, and keeps the order of its option list.
  for (const OptionUse& use : command.options) options.emplace_back(OptionTerm(use), DescriptionOf(use));
  return "Aufruf: " + kProgram + " " + command.synopsis + "\n\n" + command.description + "\n\n" + "Optionen:\n" +
         TwoColumns(options);
}

QString VersionText() { return kProgram + " " + QStringLiteral(TESSAPLEX_VERSION) + "\n"; }

}  // namespace tessaplex::cli
