// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of tessaplex-cli: which command runs, with which
// alphabet, key, numbers and files. Parsing checks only the form of the
// command line; numbers and files are read when the command runs.

#include <QString>
#include <QStringList>
#include <optional>

#include "engine/alphabet.h"

namespace tessaplex::cli {

enum class Command { kEncrypt, kDecrypt, kReconstruct, kKey, kAlphabet, kAnalyse };

// One run of a command. Every text is as typed on the command line.
struct Request {
  Command command = Command::kEncrypt;
  AlphabetMode mode = AlphabetMode::kStandardNormal;
  std::optional<QString> start_number;   // -s; only in the random modes
  std::optional<QString> key;            // -k
  std::optional<QString> key_file;       // --key-file
  std::optional<QString> length;         // -n; command key
  std::optional<QString> seed;           // --seed; command key in a normal mode
  QString output = QStringLiteral("-");  // -o; "-" is standard output
  QStringList inputs;                    // IN ("-" when absent), or PLAIN and CIPHER
  bool utf8 = false;                     // --utf8
  // Command analyse only.
  std::optional<QString> language;     // --language
  std::optional<QString> max_length;   // --max-length
  std::optional<QString> key_length;   // --key-length
  std::optional<QString> start_range;  // --unknown-start=VON:BIS or --start-range
  bool unknown_start = false;          // --unknown-start
  bool generated_key = false;          // --generated-key
  bool all_states = false;             // --all-states
  bool json = false;                   // --json
};

// What a command line asks for.
struct CommandLine {
  enum class Kind { kRun, kHelp, kVersion };
  Kind kind = Kind::kRun;
  QString help;     // the German help text, for kHelp
  Request request;  // for kRun
};

// Parses `arguments`, the program name first. Throws Failure with
// kExitUsage and a German message that points to --help when the command
// line is wrong: no or an unknown command, an unknown option, a missing or
// surplus value or file, an unknown alphabet, a missing key or length, or
// options that do not go together (-k with --key-file, -s in a normal
// mode, --seed in a random mode, standard input named twice, analysis
// options that contradict each other).
CommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace tessaplex::cli
