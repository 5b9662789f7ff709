// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of tessaplex-cli: which command of the command table
// runs, with which options and files.

#include <QString>
#include <QStringList>
#include <optional>

#include "cli/command_table.h"
#include "cli/invocation.h"

namespace tessaplex::cli {

// What a command line asks for.
struct CommandLine {
  enum class Kind { kRun, kHelp, kVersion };
  Kind kind = Kind::kRun;
  QString help;                           // the German help text, for kHelp
  const CommandEntry* command = nullptr;  // for kRun
  std::optional<Invocation> invocation;   // for kRun
};

// Parses `arguments`, the program name first, and runs the checks of the
// command's options and of the command itself. Throws Failure with
// kExitUsage and a German message that points to --help when the command
// line is wrong: no or an unknown command, an unknown option, a missing or
// surplus value or file, an unknown alphabet, or what the checks refuse
// (options that do not go together or would be ignored, a missing key or
// length, standard input named twice).
[[nodiscard]] CommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace tessaplex::cli
