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
#include <csignal>
#include <iterator>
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
  // Other spellings of the same descriptor, decided by where their links
  // lead: each appends too.
  const QString spellings[] = {"//dev/stdout", "/dev/./stdout", "/proc/thread-self/fd/1", "/proc/self/fd/1",
                               "mein-stdout"};
  ASSERT_TRUE(QFile::link("/dev/stdout", Path("mein-stdout")));
  for (const QString& name : spellings) {
    const CliRun run = RunShell("\"$CLI\" alphabet -o " + name + " >> log.txt", root_);
    EXPECT_EQ(run.exit_code, 0) << name.toStdString() << ": " << run.err.toStdString();
  }

  const QByteArray alphabets = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\nABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";
  EXPECT_EQ(Read("log.txt"), "erste Zeile\n" + alphabets.repeated(1 + std::size(spellings)));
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

TEST_F(CliSaveFailureTest, AFileIsNeverReadAsItsOwnOutput) {
  // As cat refuses it; the limit of 2 MB (ulimit -f) only stops a program
  // that would read its own output until the disk is full.
  const QByteArray text = "CODIERUNGSTHEORIE\r\n";
  struct Case {
    const char* script;
    const char* why;
  } cases[] = {
      {R"("$CLI" encrypt -k K f.txt >> f.txt)", "standard output appends to the input"},
      {R"("$CLI" encrypt -k K < f.txt >> f.txt)", "standard input and output are the same file"},
      {R"("$CLI" encrypt -k K -o /dev/stdout f.txt >> f.txt)", "a descriptor name for it"},
      {R"("$CLI" encrypt -k K --utf8 f.txt >> f.txt)", "UTF-8, read whole first, alike"},
  };
  for (const Case& c : cases) {
    Write("f.txt", text);
    const CliRun run = RunShell(QStringLiteral("ulimit -f 2000; ") + c.script, root_);
    EXPECT_EQ(run.exit_code, 1) << c.why;
    EXPECT_TRUE(run.err.contains("Eingabe und Ausgabe sind dieselbe Datei")) << c.why << ": " << run.err.toStdString();
    EXPECT_EQ(Read("f.txt"), text) << c.why;
  }
  // Replacing the input with -o stays possible: it is read before the new
  // file takes its name.
  Write("f.txt", text);
  const CliRun replaced = RunCli({"encrypt", "-k", "SPRACHBAUM", "-o", "f.txt", "f.txt"}, root_);
  EXPECT_EQ(replaced.exit_code, 0) << replaced.err.toStdString();
  EXPECT_EQ(Read("f.txt"), "UDUIGYVNAELWVOTPF\r\n");
}

TEST_F(CliSaveFailureTest, SignalsDuringASaveLeaveNoTemporaryFile) {
  // The input is a pipe that stays open: the program waits in the middle
  // of writing -o, its temporary file beside the old one, when the signal
  // comes.
  for (const char* signal_name : {"INT", "TERM", "HUP"}) {
    Write("k.cod", kOld);
    // With job control (set -m) a background program keeps SIGINT, as in
    // a terminal.
    const CliRun run = RunShell(QStringLiteral(R"(set -m; mkfifo rohr
      { head -c 600000 /dev/zero | tr '\0' A; exec sleep 30; } > rohr &
      feeder=$!
      "$CLI" encrypt -k K -o k.cod rohr &
      cli=$!
      for i in $(seq 200); do ls -A | grep -q '^\.k\.cod\.' && break; sleep 0.05; done
      ls -A | grep -q '^\.k\.cod\.' || echo "no temporary file to leave"
      kill -%1 $cli
      wait $cli; status=$?
      kill $feeder; rm rohr
      echo $status)")
                                    .arg(signal_name),
                                root_);
    EXPECT_EQ(run.out.trimmed().toInt(), 128 + (QByteArray(signal_name) == "INT"    ? SIGINT
                                                : QByteArray(signal_name) == "TERM" ? SIGTERM
                                                                                    : SIGHUP))
        << signal_name << ": ended by the signal";
    EXPECT_EQ(Read("k.cod"), kOld) << signal_name;
    EXPECT_EQ(Entries(), QStringList{"k.cod"}) << signal_name << ": no temporary file is left";
  }
}

TEST_F(CliSaveFailureTest, NamesThatCannotBeSavedSayWhyAtOnce) {
  const QString long_name(256, 'k');
  const CliRun run = RunCli({"key", "-n", "5", "-o", long_name}, root_);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "tessaplex-cli: Datei " + long_name.toUtf8() +
                         " kann nicht erstellt werden: Der Name ist länger als 255 Bytes.\n");
  // Control characters of a name are shown, not sent to the terminal.
  const CliRun escape = RunShell(R"sh("$CLI" encrypt -k K "$(printf 'a\033[31mb')")sh", root_);
  EXPECT_EQ(escape.exit_code, 1);
  EXPECT_EQ(escape.err, "tessaplex-cli: Datei a\\x1B[31mb kann nicht geöffnet werden.\n");
  EXPECT_EQ(Entries(), QStringList());
}

TEST_F(CliSaveFailureTest, GroupFileThatFailsInPlaceKeepsItsOldText) {
  if (::geteuid() != 0) GTEST_SKIP() << "changing to another user needs root";
  if (RunShell("command -v setpriv", root_).exit_code != 0) GTEST_SKIP() << "no setpriv";
  ASSERT_EQ(RunShell("chown root:nogroup . && chmod 0775 .", root_).exit_code, 0);
  const QByteArray old_text = kOld + QByteArray(3000, 'O') + "\r\n";
  for (const testing::SaveFault& fault : testing::kInPlaceSaveFaults) {
    const std::size_t size = 16384;  // the key file of a key of 16 382 characters
    const std::string why = testing::Describe(fault, size);
    Write("k.swd", old_text);
    QStringList environment = Fault(fault.call, fault.error, testing::FaultAfter(fault, size));
    if (fault.target_only) environment << "TESSAPLEX_FAULT_NAME=k.swd";
    if (fault.count != 0) environment << "TESSAPLEX_FAULT_COUNT=" + QString::number(fault.count);
    if (fault.no_fallocate) environment << "TESSAPLEX_NO_FALLOCATE=1";
    const CliRun run = RunShell(
        R"(chown root:nogroup k.swd && chmod 0664 k.swd &&
           setpriv --reuid=nobody --regid=nogroup --groups=nogroup "$CLI" key -n 16382 --seed 1 -o k.swd)",
        root_, environment);
    EXPECT_EQ(run.exit_code, 1) << why;
    EXPECT_EQ(run.err, "tessaplex-cli: Stream-Schreibfehler.\n") << why;
    EXPECT_EQ(Read("k.swd"), old_text) << why;
    EXPECT_EQ(Entries(), QStringList{"k.swd"}) << why << ": no temporary file is left";
  }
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
