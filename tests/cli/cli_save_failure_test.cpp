// SPDX-License-Identifier: GPL-3.0-or-later
// tessaplex-cli -o when writing fails, when the name is a stream or a
// device, under a file size limit and with names that are no valid UTF-8.
// Failures are injected by preloading the fault injection library into the
// real program (fault_injection.h).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <string>

#include "cli_process.h"
#include "temp_folder.h"

namespace tessaplex {
namespace {

using testing::CliRun;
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
  struct Step {
    const char* call;
    const char* error;
    bool half;
  } faults[] = {
      {"write", "ENOSPC", false},  {"write", "ENOSPC", true}, {"write", "EIO", true},   {"fdatasync", "ENOSPC", false},
      {"fdatasync", "EIO", false}, {"close", "EIO", false},   {"rename", "EIO", false},
  };
  // The code file of a text of n - 2 letters is n bytes (with CR LF).
  for (const qsizetype size : {qsizetype{2}, qsizetype{16384}, qsizetype{16385}, qsizetype{1} << 20}) {
    Write("klar.txt", QByteArray(size - 2, 'A') + "\r\n");
    for (const Step& fault : faults) {
      const std::string why = std::string(fault.call) + " " + fault.error + ", " + std::to_string(size) + " bytes";
      Write("k.cod", kOld);
      const CliRun run = RunShell(R"("$CLI" encrypt -k SPRACHBAUM -o k.cod klar.txt)", root_,
                                  Fault(fault.call, fault.error, fault.half ? size / 2 : 0));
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
