// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands and options of tessaplex-cli with their German help texts:
// one table that both the parser and the help read, so the two never
// disagree.

#include <QString>
#include <QStringList>
#include <span>

#include "cli/command_line.h"

namespace tessaplex::cli {

enum class Option {
  kAlphabet,
  kStart,
  kKey,
  kKeyFile,
  kLength,
  kSeed,
  kOutput,
  kUtf8,
  kHelp,
  // analyse
  kAnalyseStart,
  kUnknownStart,
  kStartRange,
  kLanguage,
  kMaxLength,
  kGeneratedKey,
  kAllStates,
  kKeyOutput,
  kJson,
  kKeyLength,
};

struct OptionEntry {
  Option option;
  QStringList names;    // short name first when there is one
  QString value_name;   // empty for a switch
  QString description;  // may hold line breaks
};

struct CommandEntry {
  Command command;
  QString name;
  QString summary;      // one line for the overview
  QString synopsis;     // the usage line after the program name
  QString description;  // a paragraph, already broken into lines
  std::span<const Option> options;
};

// Every option, in the order the help lists them.
std::span<const OptionEntry> AllOptions();
const OptionEntry& EntryOf(Option option);

// Every command, in the order the help lists them.
std::span<const CommandEntry> AllCommands();
// The command called `name`, or nullptr.
const CommandEntry* FindCommand(const QString& name);

}  // namespace tessaplex::cli
