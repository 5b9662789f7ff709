// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include <QCommandLineParser>
#include <algorithm>
#include <map>

#include "cli/help_text.h"

namespace tessaplex::cli {
namespace {

bool Takes(const CommandEntry& command, Option option) {
  return std::any_of(command.options.begin(), command.options.end(),
                     [&](const OptionUse& use) { return use.option == option; });
}

// --unknown-start takes its range after "=", which the parser cannot tell
// from a switch: it becomes --start-range.
void SplitUnknownStartRange(const CommandEntry& command, QStringList& arguments) {
  if (!Takes(command, Option::kUnknownStart) || !Takes(command, Option::kStartRange)) return;
  const QString prefix = QStringLiteral("--unknown-start=");
  for (QString& argument : arguments) {
    if (argument == QStringLiteral("--")) break;
    if (argument.startsWith(prefix)) argument = "--start-range=" + argument.mid(prefix.size());
  }
}

// The options and files of `arguments` (the program's name first) by the
// options `command` takes.
Invocation Parse(const CommandEntry& command, const QStringList& arguments) {
  QCommandLineParser parser;
  for (const OptionUse& use : command.options) {
    const OptionEntry& entry = EntryOf(use.option);
    const QString value_name = ValueNameOf(use);
    parser.addOption(value_name.isEmpty() ? QCommandLineOption(entry.names, DescriptionOf(use))
                                          : QCommandLineOption(entry.names, DescriptionOf(use), value_name));
  }
  // Qt's messages for unknown options and missing values come in German
  // when its German translation is installed.
  if (!parser.parse(arguments)) throw UsageError(command.name, parser.errorText());

  std::map<Option, QString> values;
  for (const OptionUse& use : command.options) {
    const QString& name = EntryOf(use.option).names.back();
    if (parser.isSet(name)) values[use.option] = parser.value(name);
  }
  return Invocation(command.name, std::move(values), parser.positionalArguments());
}

// The checks of the options given, in the command's order, then the
// command's own, then its files.
void Check(const CommandEntry& command, Invocation& invocation) {
  for (const OptionUse& use : command.options) {
    const OptionEntry& entry = EntryOf(use.option);
    if (entry.check && invocation.Has(use.option)) entry.check(invocation);
  }
  if (command.check) command.check(invocation);
  CheckFiles(command.files, invocation);
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  CommandLine line;
  if (arguments.size() < 2) throw UsageError(QString(), "Es fehlt der Befehl.");
  const QString& first = arguments[1];
  if (first == QStringLiteral("-h") || first == QStringLiteral("--help")) {
    line.kind = CommandLine::Kind::kHelp;
    line.help = GeneralHelp();
    return line;
  }
  if (first == QStringLiteral("-v") || first == QStringLiteral("--version")) {
    line.kind = CommandLine::Kind::kVersion;
    return line;
  }
  const CommandEntry* command = FindCommand(first);
  if (!command) throw UsageError(QString(), "Unbekannter Befehl \u201E" + first + "\u201C.");

  // The parser skips its first argument, the program's name.
  QStringList rest = arguments.mid(2);
  SplitUnknownStartRange(*command, rest);
  rest.prepend(arguments[0]);
  Invocation invocation = Parse(*command, rest);
  if (invocation.Has(Option::kHelp)) {
    line.kind = CommandLine::Kind::kHelp;
    line.help = CommandHelp(*command);
    return line;
  }
  Check(*command, invocation);
  line.command = command;
  line.invocation = std::move(invocation);
  return line;
}

}  // namespace tessaplex::cli
