// SPDX-License-Identifier: GPL-3.0-or-later
// Saving when the disk or the device fails: every failing step of a save
// is reported, the old file survives byte for byte, and nothing that is not
// a plain file is ever replaced. The failures are injected into the system
// calls (fault_injection.h); a real full disk is tried where the test may
// mount one.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "core/file_name.h"
#include "core/text_file.h"
#include "engine/error.h"
#include "error_of.h"
#include "fault_injection.h"
#include "temp_folder.h"

namespace tessaplex {
namespace {

using testing::ClearFault;
using testing::ErrorOf;
using testing::InjectFault;

const std::string kOld = "OLD KEY\r\n";
const std::string kWriteError = "Stream-Schreibfehler";

class SaveFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.valid());
    root_ = folder_.root();
  }
  void TearDown() override { ClearFault(); }

  QString Path(const QString& name) const { return folder_.Path(name); }
  std::string Native(const QString& name) const { return NativeName(Path(name)); }
  void Write(const QString& name, const std::string& bytes) const { folder_.Write(name, bytes); }
  std::string Read(const QString& name) const { return folder_.Read(name); }
  std::string Entries() const { return folder_.Entries().join(',').toStdString(); }
  struct stat Stat(const QString& name) const {
    struct stat info {};
    EXPECT_EQ(::lstat(Native(name).c_str(), &info), 0) << name.toStdString();
    return info;
  }

  testing::TempFolder folder_;
  QString root_;
};

TEST_F(SaveFailureTest, EveryFailingStepIsReportedAndTheOldFileSurvives) {
  struct Fault {
    const char* call;
    const char* error;
    bool half;  // write: fail after half of the bytes went through
    const char* why;
  } faults[] = {
      {"write", "ENOSPC", false, "the disk is full from the first byte"},
      {"write", "ENOSPC", true, "the disk fills up half way: a short write, then failure"},
      {"write", "EIO", true, "the device fails half way"},
      {"fdatasync", "ENOSPC", false, "delayed allocation: the full disk shows at the flush"},
      {"fdatasync", "EIO", false, "the device fails at the flush"},
      {"close", "EIO", false, "the error shows at close (network file systems)"},
      {"rename", "EIO", false, "the replacement itself fails"},
  };
  const std::size_t sizes[] = {1, 16384, 16385, 1 << 20};
  for (const Fault& fault : faults) {
    for (const std::size_t size : sizes) {
      const std::string why = std::string(fault.why) + ", " + std::to_string(size) + " bytes";
      Write("k.swd", kOld);
      InjectFault(fault.call, root_.toStdString(), fault.error, fault.half ? size / 2 : 0);
      EXPECT_EQ(ErrorOf([&] { SaveFieldText(Path("k.swd"), std::string(size, 'K')); }), kWriteError) << why;
      ClearFault();
      EXPECT_EQ(Read("k.swd"), kOld) << why;
      EXPECT_EQ(Entries(), "k.swd") << why << ": no temporary file is left";
    }
  }
  // The same save without a fault goes through.
  SaveFieldText(Path("k.swd"), "NEW\r\n");
  EXPECT_EQ(Read("k.swd"), "NEW\r\n");
}

TEST_F(SaveFailureTest, NewFileThatFailsLeavesNothingBehind) {
  InjectFault("fdatasync", root_.toStdString(), "ENOSPC");
  EXPECT_EQ(ErrorOf([&] { SaveFieldText(Path("neu.cod"), "ABC\r\n"); }), kWriteError);
  ClearFault();
  EXPECT_EQ(Entries(), "");
}

TEST_F(SaveFailureTest, ReplacedFileKeepsItsModeAndOwner) {
  Write("geteilt.cod", kOld);
  ASSERT_EQ(::chmod(Native("geteilt.cod").c_str(), 0640), 0);
  const struct stat before = Stat("geteilt.cod");
  SaveFieldText(Path("geteilt.cod"), "NEU\r\n");
  const struct stat after = Stat("geteilt.cod");
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not written in place";

  // Read-only: only a process that may write it replaces it, and then it
  // stays read-only.
  Write("fest.swd", kOld);
  ASSERT_EQ(::chmod(Native("fest.swd").c_str(), 0444), 0);
  if (::access(Native("fest.swd").c_str(), W_OK) == 0) {
    SaveFieldText(Path("fest.swd"), "NEU\r\n");
    EXPECT_EQ(Read("fest.swd"), "NEU\r\n");
    EXPECT_EQ(Stat("fest.swd").st_mode & 07777, 0444u);
  } else {
    EXPECT_EQ(ErrorOf([&] { SaveFieldText(Path("fest.swd"), "NEU\r\n"); }),
              "Datei " + Path("fest.swd").toStdString() + " kann nicht erstellt werden");
    EXPECT_EQ(Read("fest.swd"), kOld);
  }
}

TEST_F(SaveFailureTest, NodesThatAreNoPlainFilesAreWrittenNotReplaced) {
  ASSERT_EQ(::mkfifo(Native("rohr").c_str(), 0600), 0);
  // No reader: refused at once instead of waiting.
  EXPECT_EQ(ErrorOf([&] { SaveFieldText(Path("rohr"), "ABC\r\n"); }),
            "Datei " + Path("rohr").toStdString() + " kann nicht erstellt werden");
  EXPECT_TRUE(S_ISFIFO(Stat("rohr").st_mode));

  // With a reader: the bytes go through the pipe and the pipe stays.
  const int reader = ::open(Native("rohr").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  SaveFieldText(Path("rohr"), "ABC\r\n");
  char got[16] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 5);
  EXPECT_EQ(std::string(got), "ABC\r\n");
  ::close(reader);
  EXPECT_TRUE(S_ISFIFO(Stat("rohr").st_mode));

  SaveFieldText(QStringLiteral("/dev/null"), "ABC\r\n");
  struct stat null_device {};
  ASSERT_EQ(::stat("/dev/null", &null_device), 0);
  EXPECT_TRUE(S_ISCHR(null_device.st_mode));
}

TEST_F(SaveFailureTest, DescriptorNamesWriteToTheOpenDescriptorAsItIs) {
  // As in "tessaplex-cli … -o /dev/stdout >> log.txt": the log keeps its
  // lines and its inode, the new bytes follow them.
  Write("log.txt", "erste Zeile\n");
  const struct stat before = Stat("log.txt");
  const int log = ::open(Native("log.txt").c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(log, 0);
  SaveFieldText(QStringLiteral("/dev/fd/%1").arg(log), "ABC\r\n");
  SaveFieldText(QStringLiteral("/proc/self/fd/%1").arg(log), "DEF\r\n");
  ::close(log);
  EXPECT_EQ(Read("log.txt"), "erste Zeile\nABC\r\nDEF\r\n");
  EXPECT_EQ(Stat("log.txt").st_ino, before.st_ino);
  EXPECT_EQ(Entries(), "log.txt");

  EXPECT_EQ(ErrorOf([&] { SaveFieldText(QStringLiteral("/dev/fd/999"), "A"); }),
            "Datei /dev/fd/999 kann nicht erstellt werden")
      << "a descriptor that is not open";
}

TEST_F(SaveFailureTest, FileSizeLimitFailsTheWriteInsteadOfEndingTheProgram) {
  IgnoreFileSizeLimitSignal();
  Write("k.swd", kOld);
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit limit = old_limit;
  limit.rlim_cur = 8192;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  const std::string error = ErrorOf([&] { SaveFieldText(Path("k.swd"), std::string(12288, 'K')); });
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old_limit), 0);
  EXPECT_EQ(error, kWriteError);
  EXPECT_EQ(Read("k.swd"), kOld);
  EXPECT_EQ(Entries(), "k.swd");
}

TEST_F(SaveFailureTest, RealFullDiskKeepsTheOldFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
  ASSERT_TRUE(QDir(root_).mkdir("klein"));
  const std::string disk = Native("klein");
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "no tmpfs here";
  Write("klein/k.swd", kOld);
  {
    // Fill what is left, as a user's disk would be.
    QFile filler(Path("klein/voll"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const std::string block(4096, 'F');
    while (filler.write(block.data(), static_cast<qint64>(block.size())) > 0) {
    }
  }
  struct Case {
    std::size_t size;
    const char* why;
  } cases[] = {{20, "a key that fits in a page"}, {16384, "16 KiB"}, {16385, "just over 16 KiB"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf([&] { SaveFieldText(Path("klein/k.swd"), std::string(c.size, 'K')); }), kWriteError) << c.why;
    EXPECT_EQ(Read("klein/k.swd"), kOld) << c.why;
  }
  ::umount(disk.c_str());
}

TEST_F(SaveFailureTest, WindowReadsNeverWaitOnAPipe) {
  ASSERT_EQ(::mkfifo(Native("rohr.txt").c_str(), 0600), 0);
  // Without a writer a blocking open would hang here for good.
  EXPECT_EQ(ErrorOf([&] { (void)LoadFieldText(Path("rohr.txt"), kFieldCapacity, ReadableFiles::kRegularOrDevice); }),
            "Datei " + Path("rohr.txt").toStdString() +
                " kann nicht ge\xF6"
                "ffnet werden");
  EXPECT_EQ(LoadFieldText(QStringLiteral("/dev/null"), kFieldCapacity, ReadableFiles::kRegularOrDevice), "")
      << "a character device is read";
}

TEST(FileNames, BytesThatAreNoUtf8SurviveTheWayThroughAQString) {
  struct Case {
    std::string native;
    const char* why;
  } cases[] = {
      {"brief.txt", "ASCII"},
      {"Schl\xC3\xBC"
       "ssel.swd",
       "valid UTF-8"},
      {"br\xFC"
       "f.txt",
       "a Latin-1 byte"},
      {"\xFF\xFE\x80", "bytes that never start UTF-8"},
      {"\xC3", "a UTF-8 start without its end"},
      {"\xED\xA0\x80", "an encoded surrogate is no valid UTF-8"},
      {"\xF0\x9F\x98\x80-\xE9", "a character beyond the BMP beside a stray byte"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NativeName(NameFromNative(c.native)), c.native) << c.why;
  }
  EXPECT_EQ(NameFromNative("Schl\xC3\xBC"
                           "ssel"),
            QStringLiteral("Schl\u00fcssel"));
}

}  // namespace
}  // namespace tessaplex
