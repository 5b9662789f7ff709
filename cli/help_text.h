// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The German help texts of tessaplex-cli.

#include <QString>

#include "cli/command_table.h"

namespace tessaplex::cli {

// The overview: usage, the commands, the global options, exit statuses.
QString GeneralHelp();

// The help of one command: its usage line, what it does, its options.
QString CommandHelp(const CommandEntry& command);

// "tessaplex-cli <version>".
QString VersionText();

}  // namespace tessaplex::cli
