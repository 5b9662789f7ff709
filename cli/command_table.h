// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands and options of tessaplex-cli: one table that the parser,
// the checks, the help and the dispatch all read. A command is one entry:
// its name and help texts, the options it takes, the files it reads, the
// checks of its command line and the function that runs it.

#include <QString>
#include <QStringList>
#include <span>

namespace tessaplex::cli {

class Invocation;

// Every option any command takes. A command lists the ones it takes.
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
  kUnknownStart,
  kStartRange,
  kLanguage,
  kMaxLength,
  kGeneratedKey,
  kAllStates,
  kJson,
  kKeyLength,
};

struct OptionEntry {
  Option option;
  QStringList names;    // short name first when there is one
  QString value_name;   // empty for a switch
  QString description;  // may hold line breaks
  // Refuses (UsageError) a use of the option that would be ignored or
  // wrong; null when every use is fine. Runs only when the option is given.
  void (*check)(const Invocation& invocation) = nullptr;
};

// An option as one command takes it; a command may name the value and
// describe the option in its own words.
struct OptionUse {
  Option option;
  QString value_name = {};   // empty: the option's own
  QString description = {};  // empty: the option's own
};

// The files a command reads, given after its options. Each kind has its
// own check and message (see Invocation).
enum class Files {
  kNone,            // no file
  kOneInput,        // EINGABE, standard input ("-") when absent
  kPlainAndCipher,  // KLARTEXT GEHEIMTEXT, one of them may be "-"
};

struct CommandEntry {
  QString name;
  QString summary;      // one line for the overview
  QString synopsis;     // the usage line after the program name
  QString description;  // a paragraph, already broken into lines
  std::span<const OptionUse> options;
  Files files = Files::kNone;
  // Refuses (UsageError) option combinations the command cannot run with;
  // null when the options' own checks suffice. Runs after those.
  void (*check)(const Invocation& invocation) = nullptr;
  // Runs the command; throws Failure or Error as RunCommand describes.
  void (*run)(const Invocation& invocation) = nullptr;
};

// Every option, in the order of the enum.
std::span<const OptionEntry> AllOptions();
const OptionEntry& EntryOf(Option option);

// Every command, in the order the help lists them.
std::span<const CommandEntry> AllCommands();
// The command called `name`, or nullptr.
const CommandEntry* FindCommand(const QString& name);

// The value name and description of `use`: its own, else the option's.
QString ValueNameOf(const OptionUse& use);
QString DescriptionOf(const OptionUse& use);

}  // namespace tessaplex::cli
