// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_process.h"

#include <QDeadlineTimer>
#include <QProcess>

#ifndef _WIN32
#include <csignal>
#endif

namespace tessaplex::testing {
namespace {

// How long a run may take before it counts as hung. Generous: the suite
// runs beside other work on small machines, where a search of a few CPU
// seconds can take half a minute.
constexpr int kHungMs = 120000;

// Starts `process` (set up by the caller), feeds `input`, waits at most
// kHungMs and collects what it wrote.
CliRun Finish(QProcess& process, const QString& program, const QStringList& arguments, const QByteArray& input) {
  process.start(program, arguments);
  CliRun run;
  if (!process.waitForStarted(30000)) return run;
  process.write(input);
  process.closeWriteChannel();
  if (!process.waitForFinished(kHungMs)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  run.out = process.readAllStandardOutput();
  run.err = process.readAllStandardError();
  if (process.exitStatus() == QProcess::NormalExit) run.exit_code = process.exitCode();
  return run;
}

}  // namespace

CliRun RunCli(const QStringList& arguments, const QString& folder, const QByteArray& input,
              const QString& stdout_file) {
  QProcess process;
  process.setWorkingDirectory(folder);
  if (!stdout_file.isEmpty()) process.setStandardOutputFile(stdout_file);
  return Finish(process, QStringLiteral(TESSAPLEX_CLI_PATH), arguments, input);
}

CliRun RunCliInterrupted(const QStringList& arguments, const QString& folder, const QByteArray& ready, int wait_ms) {
  CliRun run;
#ifndef _WIN32
  QProcess process;
  process.setWorkingDirectory(folder);
  process.setStandardInputFile(QProcess::nullDevice());
  process.setReadChannel(QProcess::StandardError);
  process.start(QStringLiteral(TESSAPLEX_CLI_PATH), arguments);
  if (!process.waitForStarted(30000)) return run;
  const QDeadlineTimer deadline(kHungMs);
  while (!run.err.contains(ready) && !deadline.hasExpired() && process.state() == QProcess::Running) {
    process.waitForReadyRead(100);
    run.err += process.readAllStandardError();
  }
  const bool interrupted = run.err.contains(ready) && ::kill(static_cast<pid_t>(process.processId()), SIGINT) == 0;
  if (!interrupted || !process.waitForFinished(wait_ms)) {
    process.kill();
    process.waitForFinished();
    run.err += process.readAllStandardError();
    return run;
  }
  run.out = process.readAllStandardOutput();
  run.err += process.readAllStandardError();
  if (process.exitStatus() == QProcess::NormalExit) run.exit_code = process.exitCode();
#else
  // Windows has no SIGINT to send to another process: a test that needs it is left out there.
  static_cast<void>(arguments);
  static_cast<void>(folder);
  static_cast<void>(ready);
  static_cast<void>(wait_ms);
#endif
  return run;
}

CliRun RunShell(const QString& script, const QString& folder, const QStringList& environment) {
  QProcess process;
  process.setWorkingDirectory(folder);
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  variables.insert(QStringLiteral("CLI"), QStringLiteral(TESSAPLEX_CLI_PATH));
  for (const QString& variable : environment) {
    const qsizetype equals = variable.indexOf(QLatin1Char('='));
    variables.insert(variable.left(equals), variable.mid(equals + 1));
  }
  process.setProcessEnvironment(variables);
  return Finish(process, QStringLiteral("bash"), {QStringLiteral("-c"), script}, {});
}

}  // namespace tessaplex::testing
