#include "cli_process.h"

#include <QProcess>

namespace tessaplex::testing {

CliRun RunCli(const QStringList& arguments, const QString& folder, const QByteArray& input,
              const QString& stdout_file) {
  QProcess process;
  process.setWorkingDirectory(folder);
  if (!stdout_file.isEmpty()) process.setStandardOutputFile(stdout_file);
  process.start(QStringLiteral(TESSAPLEX_CLI_PATH), arguments);
  CliRun run;
  if (!process.waitForStarted(30000)) return run;
  process.write(input);
  process.closeWriteChannel();
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  run.out = process.readAllStandardOutput();
  run.err = process.readAllStandardError();
  if (process.exitStatus() == QProcess::NormalExit) run.exit_code = process.exitCode();
  return run;
}

}  // namespace tessaplex::testing
