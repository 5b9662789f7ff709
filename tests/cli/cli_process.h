// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the built tessaplex-cli as a separate process, as a script would.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tessaplex::testing {

struct CliRun {
  int exit_code = -1;  // -1 when the program crashed or did not finish
  QByteArray out;      // standard output, byte for byte
  QByteArray err;      // standard error (UTF-8)
};

// Runs tessaplex-cli with `arguments` in the folder `folder`, feeding
// `input` to its standard input; with `stdout_file` set, standard output
// goes to that file instead. Waits at most two minutes.
CliRun RunCli(const QStringList& arguments, const QString& folder, const QByteArray& input = {},
              const QString& stdout_file = {});

// Starts tessaplex-cli with `arguments` in `folder`, waits (at most two
// minutes) until its standard error holds `ready`, then presses Ctrl+C
// (SIGINT) and waits at most `wait_ms` for the program to end. exit_code
// is -1 when `ready` never came, or the program crashed or did not end in
// time (it is then killed). Not on Windows.
CliRun RunCliInterrupted(const QStringList& arguments, const QString& folder, const QByteArray& ready, int wait_ms);

// Runs the bash `script` in `folder` with the environment variable CLI
// naming tessaplex-cli and `environment` ("NAME=value") added, as a user's
// shell would: for redirections, limits (ulimit) and names that are no
// valid UTF-8. Waits at most two minutes.
CliRun RunShell(const QString& script, const QString& folder, const QStringList& environment = {});

}  // namespace tessaplex::testing
