// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include <QCommandLineParser>
#include <algorithm>
#include <array>
#include <utility>

#include "cli/command_table.h"
#include "cli/failure.h"
#include "cli/help_text.h"

namespace tessaplex::cli {
namespace {

constexpr std::array<std::pair<const char*, AlphabetMode>, 4> kModeNames = {{
    {"standard", AlphabetMode::kStandardNormal},
    {"standard-random", AlphabetMode::kStandardRandom},
    {"extended", AlphabetMode::kExtendedNormal},
    {"extended-random", AlphabetMode::kExtendedRandom},
}};

// A usage failure whose message ends with where to read more.
Failure UsageError(const CommandEntry* command, const QString& message) {
  const QString help = command ? "tessaplex-cli " + command->name + " --help" : QStringLiteral("tessaplex-cli --help");
  return Failure(kExitUsage, (message + "\nMehr dazu: " + help).toStdString());
}

AlphabetMode ModeNamed(const CommandEntry& command, const QString& name) {
  for (const auto& [mode_name, mode] : kModeNames) {
    if (name == QLatin1String(mode_name)) return mode;
  }
  throw UsageError(&command, "Unbekanntes Alphabet \"" + name +
                                 "\": möglich sind standard, standard-random, extended und "
                                 "extended-random.");
}

// The options of one command, read from a parser that knows exactly them.
class ParsedOptions {
 public:
  ParsedOptions(const CommandEntry& command, const QStringList& arguments) : command_(command) {
    for (Option option : command.options) {
      const OptionEntry& entry = EntryOf(option);
      parser_.addOption(entry.value_name.isEmpty()
                            ? QCommandLineOption(entry.names, entry.description)
                            : QCommandLineOption(entry.names, entry.description, entry.value_name));
    }
    // Qt's messages for unknown options and missing values come in German
    // when its German translation is installed.
    if (!parser_.parse(arguments)) throw UsageError(&command, parser_.errorText());
  }

  bool Has(Option option) const {
    const auto& options = command_.options;
    return std::find(options.begin(), options.end(), option) != options.end() &&
           parser_.isSet(EntryOf(option).names.back());
  }

  std::optional<QString> Value(Option option) const {
    if (!Has(option)) return std::nullopt;
    return parser_.value(EntryOf(option).names.back());
  }

  QStringList Positional() const { return parser_.positionalArguments(); }

 private:
  const CommandEntry& command_;
  QCommandLineParser parser_;
};

void CheckPositional(const CommandEntry& command, Request& request) {
  const QStringList& files = request.inputs;
  switch (command.command) {
    case Command::kAnalyse:
    case Command::kEncrypt:
    case Command::kDecrypt:
      if (files.size() > 1) throw UsageError(&command, "Zu viele Dateien: \"" + files[1] + "\".");
      if (files.isEmpty()) request.inputs.append(QStringLiteral("-"));
      if (request.key_file == QStringLiteral("-") && request.inputs.front() == QStringLiteral("-")) {
        throw UsageError(&command,
                         "Text und Schlüsseldatei können nicht beide von der Standardeingabe "
                         "kommen.");
      }
      break;
    case Command::kReconstruct:
      if (files.size() != 2) {
        throw UsageError(&command,
                         "reconstruct braucht genau zwei Dateien: KLARTEXT und "
                         "GEHEIMTEXT.");
      }
      if (files[0] == QStringLiteral("-") && files[1] == QStringLiteral("-")) {
        throw UsageError(&command, "Nur eine der beiden Dateien kann die Standardeingabe (-) sein.");
      }
      break;
    case Command::kKey:
    case Command::kAlphabet:
      if (!files.isEmpty()) throw UsageError(&command, "Unerwartetes Argument \"" + files[0] + "\".");
      break;
  }
}

// The analysis options that do not go together.
void CheckAnalyseOptions(const CommandEntry& command, const Request& request) {
  if (request.language && *request.language != QStringLiteral("de") && *request.language != QStringLiteral("en")) {
    throw UsageError(&command, "Unbekannte Sprache \"" + *request.language + "\": möglich sind de und en.");
  }
  if (request.unknown_start && !IsRandomMode(request.mode)) {
    throw UsageError(&command,
                     "--unknown-start gilt nur für die Alphabete standard-random und "
                     "extended-random.");
  }
  if (request.unknown_start && request.start_number) {
    throw UsageError(&command, "Gib die Startzahl mit -s an oder suche sie mit --unknown-start, nicht beides.");
  }
  if (request.unknown_start && request.generated_key) {
    throw UsageError(&command, "--generated-key braucht die Startzahl (-s) oder ein normales Alphabet.");
  }
  if (request.all_states && !request.generated_key) {
    throw UsageError(&command, "--all-states gilt nur mit --generated-key.");
  }
  if (request.mode == AlphabetMode::kExtendedRandom && !request.start_number && !request.unknown_start) {
    throw UsageError(&command,
                     "Bei extended-random gib die Startzahl mit -s an oder suche sie mit "
                     "--unknown-start.");
  }
}

Request RequestFrom(const CommandEntry& command, const ParsedOptions& options) {
  Request request;
  request.command = command.command;
  if (auto mode = options.Value(Option::kAlphabet)) request.mode = ModeNamed(command, *mode);
  request.start_number = options.Value(Option::kStart);
  if (auto start = options.Value(Option::kAnalyseStart)) request.start_number = start;
  request.key = options.Value(Option::kKey);
  request.key_file = options.Value(Option::kKeyFile);
  request.length = options.Value(Option::kLength);
  request.seed = options.Value(Option::kSeed);
  if (auto output = options.Value(Option::kOutput)) request.output = *output;
  request.utf8 = options.Has(Option::kUtf8);
  request.inputs = options.Positional();
  request.language = options.Value(Option::kLanguage);
  request.max_length = options.Value(Option::kMaxLength);
  request.key_length = options.Value(Option::kKeyLength);
  request.start_range = options.Value(Option::kStartRange);
  request.unknown_start = options.Has(Option::kUnknownStart) || request.start_range.has_value();
  request.generated_key = options.Has(Option::kGeneratedKey);
  request.all_states = options.Has(Option::kAllStates);
  request.json = options.Has(Option::kJson);
  if (auto key_output = options.Value(Option::kKeyOutput)) request.output = *key_output;

  // A start number or seed that would be ignored is refused: a user who
  // believes the text is under a shuffled alphabet should not be wrong.
  if (request.start_number && !IsRandomMode(request.mode)) {
    throw UsageError(&command, "-s/--start gilt nur für die Alphabete standard-random und extended-random.");
  }
  if (request.seed && IsRandomMode(request.mode)) {
    throw UsageError(&command,
                     "--seed gilt nur für die Alphabete standard und extended; in den "
                     "zufälligen Alphabeten bestimmt die Startzahl (-s) den Schlüssel.");
  }
  const bool cipher = command.command == Command::kEncrypt || command.command == Command::kDecrypt;
  if (cipher && request.key && request.key_file) {
    throw UsageError(&command, "Gib das Schlüsselwort entweder mit -k oder mit --key-file an.");
  }
  if (cipher && !request.key && !request.key_file) {
    throw UsageError(&command, "Gib das Schlüsselwort mit -k SCHLÜSSEL oder --key-file DATEI an.");
  }
  if (command.command == Command::kKey && !request.length) {
    throw UsageError(&command, "Gib die Länge des Schlüssels mit -n LÄNGE an.");
  }
  if (command.command == Command::kAnalyse) CheckAnalyseOptions(command, request);
  CheckPositional(command, request);
  return request;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  CommandLine line;
  if (arguments.size() < 2) throw UsageError(nullptr, "Es fehlt der Befehl.");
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
  if (!command) throw UsageError(nullptr, "Unbekannter Befehl \"" + first + "\".");

  // The parser skips its first argument, the program's name.
  QStringList rest = arguments.mid(2);
  // --unknown-start takes its range after "=", which the parser cannot
  // tell from a switch: it becomes --start-range.
  if (command->command == Command::kAnalyse) {
    for (qsizetype i = 0; i < rest.size(); ++i) {
      if (rest[i] == QStringLiteral("--")) break;
      if (rest[i].startsWith(QStringLiteral("--unknown-start="))) {
        rest[i] = "--start-range=" + rest[i].mid(16);
      }
    }
  }
  rest.prepend(arguments[0]);
  const ParsedOptions options(*command, rest);
  if (options.Has(Option::kHelp)) {
    line.kind = CommandLine::Kind::kHelp;
    line.help = CommandHelp(*command);
    return line;
  }
  line.request = RequestFrom(*command, options);
  return line;
}

}  // namespace tessaplex::cli
