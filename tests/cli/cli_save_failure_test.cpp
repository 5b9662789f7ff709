// SPDX-License-Identifier: GPL-3.0-or-later
// tessaplex-cli -o when writing fails, when the name is a stream or a
// device, under a file size limit and with names that are no valid UTF-8.
// Failures are injected by preloading the fault injection library into the
// real program (fault_injection.h).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>

#include "cli_process.h"
#include "save_faults.h"
#include "temp_folder.h"

namespace tessaplex {
namespace {

using testing::CliRun;
using testing::RunCli;
using testing::RunShell;

const QByteArray kOld = "OLD KEY\r\n";

class CliSaveFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.valid());
    root_ = folder_.root();
  }
  QString Path(const QString& name) const { return folder_.Path(name); }
  void Write(const QString& name, const QByteArray& bytes) const { folder_.Write(name, bytes.toStdString()); }
  QByteArray Read(const QString& name) const { return QByteArray::fromStdString(folder_.Read(name)); }
  QStringList Entries() const { return folder_.Entries(); }
  // The environment that makes `call` fail for files of the folder.
  QStringList Fault(const QString& call, const QString& error, std::size_t after) const {
    return {"LD_PRELOAD=" TESSAPLEX_FAULT_LIBRARY,
            // A sanitizer build wants its runtime first; the preloaded
            // library only wraps a few calls.
            "ASAN_OPTIONS=" + qEnvironmentVariable("ASAN_OPTIONS") + ":verify_asan_link_order=0",
            "TESSAPLEX_FAULT=" + call, "TESSAPLEX_FAULT_DIR=" + root_, "TESSAPLEX_FAULT_ERRNO=" + error,
            "TESSAPLEX_FAULT_AFTER=" + QString::number(after)};
  }

  testing::TempFolder folder_;
  QString root_;
};

TEST_F(CliSaveFailureTest, EveryFailingStepExitsWithStatusOneAndKeepsTheOldFile) {
  // The code file of a text of n - 2 letters is n bytes (with CR LF).
  for (const std::size_t size : testing::kSaveFaultSizes) {
    Write("klar.txt", QByteArray(static_cast<qsizetype>(size) - 2, 'A') + "\r\n");
    for (const testing::SaveFault& fault : testing::kSaveFaults) {
      const std::string why = testing::Describe(fault, size);
      Write("k.cod", kOld);
      const CliRun run = RunShell(R"("$CLI" encrypt -k SPRACHBAUM -o k.cod klar.txt)", root_,
                                  Fault(fault.call, fault.error, testing::FaultAfter(fault, size)));
      EXPECT_EQ(run.exit_code, 1) << why;
      EXPECT_EQ(run.err, "tessaplex-cli: Stream-Schreibfehler.\n") << why;
      EXPECT_EQ(Read("k.cod"), kOld) << why;
    }
  }
  EXPECT_EQ(Entries(), QStringList({"k.cod", "klar.txt"})) << "no temporary file is left";

  // A key too, as in the report: 22 bytes onto an old key file.
  const CliRun key = RunShell(R"("$CLI" key -n 20 --seed 1 -o k.swd)", root_, Fault("fdatasync", "ENOSPC", 0));
  EXPECT_EQ(key.exit_code, 1);
  EXPECT_EQ(Read("k.swd"), "<missing>");
}

TEST_F(CliSaveFailureTest, StandardStreamNamesWriteIntoTheRedirectedFile) {
  Write("log.txt", "erste Zeile\n");
  struct stat before {};
  ASSERT_EQ(::stat(QFile::encodeName(Path("log.txt")).constData(), &before), 0);
  const CliRun appended = RunShell(R"("$CLI" alphabet -o /dev/stdout >> log.txt)", root_);
  EXPECT_EQ(appended.exit_code, 0) << appended.err.toStdString();
  const CliRun grouped = RunShell(R"({ echo A; "$CLI" alphabet -o /dev/stdout; echo B; } > block.txt)", root_);
  EXPECT_EQ(grouped.exit_code, 0) << grouped.err.toStdString();

  const QByteArray alphabets = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\nABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";
  EXPECT_EQ(Read("log.txt"), "erste Zeile\n" + alphabets);
  EXPECT_EQ(Read("block.txt"), "A\n" + alphabets + "B\n");
  struct stat after {};
  ASSERT_EQ(::stat(QFile::encodeName(Path("log.txt")).constData(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the log was replaced";
}

TEST_F(CliSaveFailureTest, RegularFilesAreReplacedWholeAndBadNamesRefused) {
  const bool shm = QFileInfo(QStringLiteral("/dev/shm")).isDir() && ::access("/dev/shm", W_OK) == 0;
  const QString shm_name = QStringLiteral("/dev/shm/tessaplex-cli-%1.cod").arg(QCoreApplication::applicationPid());
  struct Case {
    QString path;    // the -o name
    QString actual;  // the file it names
    const char* why;
  } cases[] = {
      {shm_name, shm_name, "a regular file in a folder under /dev"},
      {"/dev/.." + Path("t.cod"), Path("t.cod"), "a name that only starts with /dev/"},
  };
  for (const Case& c : cases) {
    if (c.actual.startsWith("/dev/shm") && !shm) continue;
    QFile old(c.actual);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("OLD OLD OLD OLD OLD\r\nsecond line\r\n");
    old.close();
    const CliRun run = RunCli({"key", "-n", "5", "--seed", "1", "-o", c.path}, root_);
    EXPECT_EQ(run.exit_code, 0) << c.why << ": " << run.err.toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "AWFHR\r\n") << c.why;
    old.close();
    QFile::remove(c.actual);
  }

  const CliRun empty = RunCli({"key", "-n", "5", "-o", ""}, root_);
  EXPECT_EQ(empty.exit_code, 1);
  EXPECT_EQ(empty.err, "tessaplex-cli: Datei  kann nicht erstellt werden.\n");
  EXPECT_EQ(Entries(), QStringList()) << "no temporary file is left";
  if (!shm) GTEST_SKIP() << "no writable /dev/shm: only the name under /dev/.. was tried";
}

TEST_F(CliSaveFailureTest, GroupFileOfAnotherOwnerKeepsItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "changing to another user needs root";
  if (RunShell("command -v setpriv", root_).exit_code != 0) GTEST_SKIP() << "no setpriv";
  // root:nogroup 0664 in a folder the group may write, saved by nobody.
  const CliRun run = RunShell(
      R"(chown root:nogroup . && chmod 0775 . &&
         printf 'OLD OLD OLD OLD OLD\r\nsecond line\r\n' > k.cod && chown root:nogroup k.cod && chmod 0664 k.cod &&
         setpriv --reuid=nobody --regid=nogroup --groups=nogroup "$CLI" key -n 5 --seed 1 -o k.cod &&
         stat -c '%U:%G %a' k.cod)",
      root_);
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, "root:nogroup 664\n");
  EXPECT_EQ(Read("k.cod"), "AWFHR\r\n");
  EXPECT_EQ(Entries(), QStringList{"k.cod"});
}

TEST_F(CliSaveFailureTest, FileSizeLimitIsAWriteErrorNotADeath) {
  Write("k.swd", kOld);
  // ulimit -f counts blocks of 1024 bytes: 8 KiB may be written.
  const CliRun run = RunShell(R"(ulimit -f 8; "$CLI" key -n 12000 --seed 1 -o k.swd)", root_);
  EXPECT_EQ(run.exit_code, 1) << "153 is death by SIGXFSZ";
  EXPECT_EQ(run.err, "tessaplex-cli: Stream-Schreibfehler.\n");
  EXPECT_EQ(Read("k.swd"), kOld);
}

TEST_F(CliSaveFailureTest, NamesThatAreNoUtf8OpenTheFilesTheyName) {
  const CliRun run = RunShell(
      R"sh(printf 'CODIERUNGSTHEORIE\r\n' > "$(printf 'br\xfcf.txt')" &&
         "$CLI" encrypt -k SPRACHBAUM -o "$(printf 'aus\xfc.cod')" "$(printf 'br\xfcf.txt')" &&
         cat "$(printf 'aus\xfc.cod')")sh",
      root_);
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, "UDUIGYVNAELWVOTPF\r\n");
  // Exactly two files, under exactly the names given.
  const CliRun names = RunShell("ls | od -An -tx1 | tr -d ' \\n'", root_);
  EXPECT_EQ(names.out, "617573fc2e636f640a6272fc662e7478740a") << "aus\\xfc.cod and br\\xfcf.txt";
  // Qt cannot remove names that are no UTF-8; the shell can.
  RunShell("rm -f -- *", root_);
}

}  // namespace
}  // namespace tessaplex
