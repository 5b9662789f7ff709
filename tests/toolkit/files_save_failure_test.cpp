// SPDX-License-Identifier: GPL-3.0-or-later
// Saving when the disk or the device fails: every failing step of a save
// is reported, the old file survives byte for byte, and nothing that is not
// a plain file is ever replaced. The failures are injected into the system
// calls (fault_injection.h); a real full disk is tried where the test may
// mount one.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/file_name.h"
#include "core/text_file.h"
#include "engine/error.h"
#include "engine/messages.h"
#include "error_of.h"
#include "fault_injection.h"
#include "save_faults.h"
#include "temp_folder.h"

namespace tessaplex {
namespace {

using testing::ClearFault;
using testing::ErrorOf;
using testing::InjectFault;

const std::string kOld = "OLD KEY\r\n";
const std::string kWriteError = "Stream-Schreibfehler";
const std::string kSaved = "<no error>";  // ErrorOf of a save that went through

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
  for (const testing::SaveFault& fault : testing::kSaveFaults) {
    for (const std::size_t size : testing::kSaveFaultSizes) {
      const std::string why = testing::Describe(fault, size);
      Write("k.swd", kOld);
      InjectFault(fault.call, root_.toStdString(), fault.error, testing::FaultAfter(fault, size));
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

TEST_F(SaveFailureTest, ModeThatCannotBeKeptFailsTheSave) {
  // The new file would lose the old one's mode: refused before any byte.
  Write("geteilt.cod", kOld);
  ASSERT_EQ(::chmod(Native("geteilt.cod").c_str(), 0640), 0);
  InjectFault("fchmod", root_.toStdString(), "EIO");
  EXPECT_EQ(ErrorOf([&] { SaveFieldText(Path("geteilt.cod"), "NEU\r\n"); }),
            "Datei " + Path("geteilt.cod").toStdString() + " kann nicht erstellt werden");
  ClearFault();
  EXPECT_EQ(Read("geteilt.cod"), kOld);
  EXPECT_EQ(Stat("geteilt.cod").st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), "geteilt.cod");

  // A new file takes the umask from the system, which the save never
  // changes (another thread may create files meanwhile).
  const mode_t old_mask = ::umask(027);
  SaveFieldText(Path("neu.cod"), "NEU\r\n");
  ::umask(old_mask);
  EXPECT_EQ(Stat("neu.cod").st_mode & 07777, 0640u);
}

TEST_F(SaveFailureTest, RegularFileIsReplacedWholeWhereverItLies) {
  // A longer old file: written in place without emptying it, its end
  // would survive behind the new bytes.
  const std::string old_text = "OLD OLD OLD OLD OLD\r\nsecond line\r\n";
  const bool shm = QFileInfo(QStringLiteral("/dev/shm")).isDir() && ::access("/dev/shm", W_OK) == 0;
  const QString shm_name = QStringLiteral("/dev/shm/tessaplex-%1.cod").arg(::getpid());
  struct Case {
    QString path;    // the name saved to
    QString actual;  // the file it names
    const char* why;
  } cases[] = {
      {shm_name, shm_name, "a regular file in a folder under /dev"},
      {"/dev/.." + Path("t.cod"), Path("t.cod"), "a name that only starts with /dev/"},
  };
  for (const Case& c : cases) {
    if (c.actual.startsWith("/dev/shm") && !shm) continue;
    ASSERT_TRUE(QFile::remove(c.actual) || !QFile::exists(c.actual));
    QFile file(c.actual);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(old_text.data(), static_cast<qint64>(old_text.size()));
    file.close();
    SaveFieldText(c.path, "AWFHR\r\n");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.why;
    EXPECT_EQ(file.readAll().toStdString(), "AWFHR\r\n") << c.why;
    file.close();
    QFile::remove(c.actual);
  }
  if (!shm) GTEST_SKIP() << "no writable /dev/shm: only the name under /dev/.. was tried";
  // A new name there is created like anywhere else.
  SaveFieldText(shm_name, "NEU\r\n");
  QFile created(shm_name);
  ASSERT_TRUE(created.open(QIODevice::ReadOnly));
  EXPECT_EQ(created.readAll().toStdString(), "NEU\r\n");
  QFile::remove(shm_name);
}

TEST_F(SaveFailureTest, LongestNamesAreSaved) {
  // The temporary file beside the target has a name of its own, which
  // must fit into 255 bytes too.
  const QString umlauts = QString(127, QChar(0x00FC));  // 254 bytes in UTF-8
  struct Case {
    QString name;
    const char* why;
  } cases[] = {
      {QString(247, 'k'), "the longest name whose old temporary name still fit"},
      {QString(248, 'k'), "the shortest name whose old temporary name was too long"},
      {QString(251, 'k') + ".cod", "255 bytes, the longest name there is"},
      {umlauts + "k", "255 bytes of two-byte characters"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(NativeName(c.name).size() <= 255, true) << c.why;
    SaveFieldText(Path(c.name), "NEU\r\n");
    EXPECT_EQ(Read(c.name), "NEU\r\n") << c.why;
    SaveFieldText(Path(c.name), "ERSETZT\r\n");
    EXPECT_EQ(Read(c.name), "ERSETZT\r\n") << c.why << ", replacing it";
    EXPECT_EQ(folder_.Entries(), QStringList{c.name}) << c.why << ": no temporary file is left";
    QFile::remove(Path(c.name));
  }
}

TEST_F(SaveFailureTest, EmptyNameCannotBeCreated) {
  EXPECT_EQ(ErrorOf([&] { SaveFieldText(QString(), "ABC\r\n"); }), "Datei  kann nicht erstellt werden");
  EXPECT_EQ(Entries(), "");
}

// Saving a group file as another member of the group. Runs the save in a
// child process that has become `nobody` in group `nogroup`, so it needs
// root; the child's exit status tells whether the save threw.
class SharedFileTest : public SaveFailureTest {
 protected:
  static constexpr uid_t kNobody = 65534;
  static constexpr gid_t kNogroup = 65534;

  void SetUp() override {
    SaveFailureTest::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "changing to another user needs root";
    // A shared folder: nobody may create files in it through the group.
    ASSERT_EQ(::chown(NativeName(root_).c_str(), 0, kNogroup), 0);
    ASSERT_EQ(::chmod(NativeName(root_).c_str(), 0775), 0);
  }

  // Writes `name` as root:nogroup with `mode`.
  void WriteShared(const QString& name, const std::string& bytes, mode_t mode) const {
    Write(name, bytes);
    ASSERT_EQ(::chown(Native(name).c_str(), 0, kNogroup), 0);
    ASSERT_EQ(::chmod(Native(name).c_str(), mode), 0);
  }

  // Saves `bytes` to `name` as nobody; the error text, or ErrorOf's
  // "<no error>" when the save went through.
  std::string SaveAsNobody(const QString& name, const std::string& bytes) const {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return "<no pipe>";
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipe_ends[0]);
      const gid_t groups[] = {kNogroup};
      if (::setgroups(1, groups) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
      const std::string error = ErrorOf([&] { SaveFieldText(Path(name), bytes); });
      (void)!::write(pipe_ends[1], error.data(), error.size());
      ::_exit(0);
    }
    ::close(pipe_ends[1]);
    std::string error;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) error.append(buffer, got);
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<child failed>";
    return error;
  }
};

TEST_F(SharedFileTest, GroupFileOfAnotherOwnerKeepsItsOwner) {
  WriteShared("geteilt.cod", "OLD OLD OLD OLD\r\nsecond line\r\n", 0664);
  const struct stat before = Stat("geteilt.cod");
  EXPECT_EQ(SaveAsNobody("geteilt.cod", "NEU\r\n"), kSaved);
  const struct stat after = Stat("geteilt.cod");
  EXPECT_EQ(Read("geteilt.cod"), "NEU\r\n") << "written whole, the old end cut off";
  EXPECT_EQ(after.st_uid, 0u) << "the owner stays";
  EXPECT_EQ(after.st_gid, kNogroup);
  EXPECT_EQ(after.st_mode & 07777, 0664u);
  EXPECT_EQ(after.st_ino, before.st_ino) << "written in place";
  EXPECT_EQ(Entries(), "geteilt.cod") << "no temporary file is left";

  // Longer than before, and a file nobody may not write at all.
  const std::string longer(100000, 'L');
  EXPECT_EQ(SaveAsNobody("geteilt.cod", longer), kSaved);
  EXPECT_EQ(Read("geteilt.cod"), longer);
  WriteShared("fest.cod", kOld, 0644);
  EXPECT_EQ(SaveAsNobody("fest.cod", "NEU\r\n"),
            "Datei " + Path("fest.cod").toStdString() + " kann nicht erstellt werden");
  EXPECT_EQ(Read("fest.cod"), kOld);
}

TEST_F(SharedFileTest, FailingInPlaceSaveKeepsTheOldFile) {
  // A longer old text than the new one, so that a half-written copy
  // would show both.
  const std::string old_text = kOld + std::string(3000, 'O') + "\r\n";
  for (const testing::SaveFault& fault : testing::kInPlaceSaveFaults) {
    for (const std::size_t size : testing::kSaveFaultSizes) {
      const std::string why = testing::Describe(fault, size);
      WriteShared("geteilt.cod", old_text, 0664);
      InjectFault(fault.call, root_.toStdString(), fault.error, testing::FaultAfter(fault, size),
                  fault.target_only ? "geteilt.cod" : "", fault.count);
      if (fault.no_fallocate) ::setenv("TESSAPLEX_NO_FALLOCATE", "1", 1);
      EXPECT_EQ(SaveAsNobody("geteilt.cod", std::string(size, 'K')), kWriteError) << why;
      ClearFault();
      EXPECT_EQ(Read("geteilt.cod"), old_text) << why;
      EXPECT_EQ(Stat("geteilt.cod").st_uid, 0u) << why;
      EXPECT_EQ(Entries(), "geteilt.cod") << why << ": no temporary file is left";
    }
  }
}

TEST_F(SharedFileTest, OldTextThatCannotBePutBackIsNamed) {
  // The device keeps failing: the old text stays in the file beside, and
  // the message says where, also when the file was named through a link
  // in another folder.
  ASSERT_TRUE(QDir(root_).mkdir("anderswo"));
  ASSERT_EQ(::symlink("../geteilt.cod", Native("anderswo/mein.cod").c_str()), 0);
  for (const char* name : {"geteilt.cod", "anderswo/mein.cod"}) {
    WriteShared("geteilt.cod", kOld, 0664);
    InjectFault("write", root_.toStdString(), "EIO", 4, "geteilt.cod");
    const std::string error = SaveAsNobody(name, std::string(100, 'K'));
    ClearFault();
    const QStringList entries = folder_.Entries();
    ASSERT_EQ(entries.size(), 3) << name << ": " << Entries();
    QString backup;
    for (const QString& entry : entries) {
      if (entry != "geteilt.cod" && entry != "anderswo") backup = entry;
    }
    EXPECT_EQ(error, kWriteError + ": Der alte Text steht in " + Path(backup).toStdString()) << name;
    EXPECT_EQ(Read(backup), kOld) << name;
    ::unlink(Native(backup).c_str());
  }
}

TEST_F(SharedFileTest, ANameSwappedForALinkLeaksNoOtherFile) {
  // Another member of the group swaps the staged file's name for a link to
  // a file only the saver may read, while the save runs.
  Write("privat.txt", "GEHEIM\r\n");
  ASSERT_EQ(::chown(Native("privat.txt").c_str(), kNobody, kNogroup), 0);
  ASSERT_EQ(::chmod(Native("privat.txt").c_str(), 0600), 0);
  const std::string secret_link = Native("privat.txt");
  struct Case {
    bool shared;           // a group file of another owner (in place) or nobody's own (replaced)
    std::string error;     // what the save says
    std::string expected;  // what the file holds after it
    const char* why;
  } cases[] = {
      {true, kSaved, "NEU\r\n", "written over in place: the staged bytes are read through their own descriptor"},
      {false, kWriteError, kOld, "replaced: the name is checked before the rename, which is refused"},
  };
  for (const Case& c : cases) {
    WriteShared("ziel.cod", kOld, 0664);
    if (!c.shared) {
      ASSERT_EQ(::chown(Native("ziel.cod").c_str(), kNobody, kNogroup), 0);
    }
    testing::SetCallHook("fdatasync", root_.toStdString(), [&](const std::string& path) {
      if (path.find("/.ziel.cod.") == std::string::npos) return;
      ::unlink(path.c_str());
      (void)::symlink(secret_link.c_str(), path.c_str());
    });
    const std::string error = SaveAsNobody("ziel.cod", "NEU\r\n");
    testing::SetCallHook("fdatasync", root_.toStdString(), {});
    EXPECT_EQ(error, c.error) << c.why;
    EXPECT_EQ(Read("ziel.cod"), c.expected) << c.why;
    EXPECT_EQ(Read("privat.txt"), "GEHEIM\r\n") << c.why;
    struct stat link {};
    EXPECT_NE(::lstat(Native("ziel.cod").c_str(), &link) == 0 && S_ISLNK(link.st_mode), true) << c.why;
    // What the swap left behind is the other member's to clean up.
    for (const QString& entry : folder_.Entries()) {
      if (entry.startsWith(".ziel")) ::unlink(Native(entry).c_str());
    }
  }
}

TEST_F(SharedFileTest, SignalDuringTheCopyWaitsUntilTheFileIsWhole) {
  // SIGTERM arrives half way through writing over the old text (sent by
  // the fault library at that write): the copy ends first, then the
  // program, with no temporary file left.
  WriteShared("geteilt.cod", std::string(300000, 'O'), 0664);
  const std::string text(1 << 20, 'K');
  ::setenv("TESSAPLEX_FAULT_RAISE", std::to_string(SIGTERM).c_str(), 1);
  InjectFault("write", root_.toStdString(), "EIO", 1 << 19, "geteilt.cod", 1);
  ::setenv("TESSAPLEX_FAULT_RAISE", std::to_string(SIGTERM).c_str(), 1);
  const pid_t child = ::fork();
  if (child == 0) {
    HandleTerminationSignals();
    const gid_t groups[] = {kNogroup};
    if (::setgroups(1, groups) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    try {
      SaveFieldText(Path("geteilt.cod"), text);
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ClearFault();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
  EXPECT_EQ(Read("geteilt.cod"), text);
  EXPECT_EQ(Entries(), "geteilt.cod");
}

TEST_F(SharedFileTest, WritersAtTheSameTimeFollowOneAnother) {
  // Four members save the same group file at once, each a text of one
  // letter: the file ends as one writer's whole text, and every writer
  // that reports success wrote whole.
  constexpr std::size_t kSize = 4 << 20;
  for (int round = 0; round < 3; ++round) {
    WriteShared("geteilt.cod", std::string(kSize, 'O'), 0664);
    std::vector<pid_t> children;
    for (const char letter : {'A', 'B', 'C', 'D'}) {
      const pid_t child = ::fork();
      if (child == 0) {
        const gid_t groups[] = {kNogroup};
        if (::setgroups(1, groups) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
        try {
          SaveFieldText(Path("geteilt.cod"), std::string(kSize, letter));
        } catch (...) {
          ::_exit(3);
        }
        ::_exit(0);
      }
      children.push_back(child);
    }
    for (const pid_t child : children) {
      int status = 0;
      ::waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ", status " << status;
    }
    const std::string result = Read("geteilt.cod");
    ASSERT_EQ(result.size(), kSize) << "round " << round;
    EXPECT_EQ(result, std::string(kSize, result.front())) << "round " << round << ": writers mixed";
    EXPECT_EQ(Entries(), "geteilt.cod");
  }
}

// The system call that the process `pid` waits in (/proc/PID/syscall),
// or -1 while it runs or when it cannot be read.
long SystemCallOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  return in >> number ? number : -1;
}

// Both ways a save can go while another writer holds the lock.
struct LockCase {
  bool member;  // saved by nobody (in place), or by the owner (replaced)
  const char* why;
};
constexpr LockCase kLockCases[] = {
    {true, "a member writes over the group file in place"},
    {false, "the owner replaces the file"},
};

TEST_F(SharedFileTest, ASaveWaitsWhileAnotherWriterHoldsTheLock) {
  // Another writer holds the file's lock (here the test itself): a save
  // waits in flock, whichever path it takes, and writes only once the lock
  // is let go. Decided by what the saving process waits in, not by time.
  if (!QFileInfo::exists(QStringLiteral("/proc/self/syscall"))) GTEST_SKIP() << "no /proc/PID/syscall";
  for (const LockCase& c : kLockCases) {
    WriteShared("geteilt.cod", kOld, 0664);
    const int lock = ::open(Native("geteilt.cod").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(lock);  // the lock stays the test's alone
      const gid_t groups[] = {kNogroup};
      if (c.member && (::setgroups(1, groups) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0)) ::_exit(2);
      try {
        SaveFieldText(Path("geteilt.cod"), "NEU\r\n");
      } catch (...) {
        ::_exit(3);
      }
      ::_exit(0);
    }
    // Until the save waits for the lock, or has ended without it.
    bool waits = false;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) != child) {
      // It asks for the lock again every few milliseconds and sleeps between.
      const long call = SystemCallOf(child);
      if (call == SYS_flock || call == SYS_clock_nanosleep || call == SYS_nanosleep) {
        waits = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(waits) << c.why << ": saved while another writer held the lock";
    EXPECT_EQ(Read("geteilt.cod"), kOld) << c.why;
    ::close(lock);
    if (waits) ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.why << ", status " << status;
    EXPECT_EQ(Read("geteilt.cod"), "NEU\r\n") << c.why;
    EXPECT_EQ(Entries(), "geteilt.cod") << c.why;
  }
}

TEST_F(SharedFileTest, ALockThatIsNeverLetGoEndsTheSaveWithItsReason) {
  // Anyone who may read a file may lock it, and a stopped program keeps its
  // lock: the save gives up after a while instead of waiting for good.
  for (const LockCase& c : kLockCases) {
    WriteShared("geteilt.cod", kOld, 0664);
    const int lock = ::open(Native("geteilt.cod").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    const std::string message = c.member ? SaveAsNobody("geteilt.cod", "NEU\r\n")
                                         : ErrorOf([&] { SaveFieldText(Path("geteilt.cod"), "NEU\r\n"); });
    ::close(lock);
    EXPECT_EQ(message, "Stream-Schreibfehler: " + messages::Windows1252Of(messages::kLockedElsewhere)) << c.why;
    EXPECT_EQ(Read("geteilt.cod"), kOld) << c.why;
    EXPECT_EQ(Entries(), "geteilt.cod") << c.why;
  }
}

TEST_F(SharedFileTest, WritableFileInAReadOnlyFolderSaysWhy) {
  WriteShared("geteilt.cod", kOld, 0666);
  ASSERT_EQ(::chmod(NativeName(root_).c_str(), 0755), 0);
  EXPECT_EQ(SaveAsNobody("geteilt.cod", "NEU\r\n"), "Datei " + Path("geteilt.cod").toStdString() +
                                                        " kann nicht erstellt werden: Im Ordner d\xFC"
                                                        "rfen keine Dateien angelegt werden, und gespeichert wird \xFC"
                                                        "ber eine neue Datei daneben");
  EXPECT_EQ(Read("geteilt.cod"), kOld);
}

// The access control list of the file `name` as getfacl writes it.
std::string AclOf(const std::string& name) {
  std::string out;
  if (FILE* pipe = ::popen(("getfacl -cp '" + name + "' 2>&1").c_str(), "r")) {
    char buffer[256];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    ::pclose(pipe);
  }
  return out;
}

// The owner's save (here root's, the test's user) keeps what the file's
// access control list and user attributes grant: a named user keeps
// access, and the group gains none.
TEST_F(SaveFailureTest, ReplacedFileKeepsItsAclAndAttributes) {
  if (std::system("command -v setfacl >/dev/null && command -v getfacl >/dev/null") != 0) {
    GTEST_SKIP() << "no setfacl/getfacl: scripts/setup.sh installs the package acl";
  }
  Write("geteilt.cod", kOld);
  const std::string name = Native("geteilt.cod");
  ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
  if (std::system(("setfacl -m u:nobody:rw '" + name + "' 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "the file system of " << root_.toStdString() << " has no access control lists";
  }
  if (::setxattr(name.c_str(), "user.kurs", "9b", 2, 0) != 0) {
    GTEST_SKIP() << "the file system of " << root_.toStdString() << " has no user attributes";
  }
  const auto acl = [&] { return AclOf(name); };
  const std::string before = acl();
  ASSERT_NE(before.find("user:nobody:rw-"), std::string::npos) << before;
  SaveFieldText(Path("geteilt.cod"), "NEU\r\n");
  EXPECT_EQ(Read("geteilt.cod"), "NEU\r\n");
  EXPECT_EQ(acl(), before);
  char value[8] = {};
  EXPECT_EQ(::getxattr(name.c_str(), "user.kurs", value, sizeof value), 2);
  EXPECT_EQ(std::string(value), "9b");
}

// The new file beside the old one takes the folder's default ACL when it is
// created; the save leaves the old file's ACL in its place, or none when the
// old file had none, so no one gains access through the folder.
TEST_F(SaveFailureTest, ReplacedFileTakesNoAclFromItsFolder) {
  if (std::system("command -v setfacl >/dev/null && command -v getfacl >/dev/null") != 0) {
    GTEST_SKIP() << "no setfacl/getfacl: scripts/setup.sh installs the package acl";
  }
  if (std::system(("setfacl -d -m u:nobody:rw '" + NativeName(root_) + "' 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "the file system of " << root_.toStdString() << " has no access control lists";
  }
  const std::string name = Native("geteilt.cod");
  struct Case {
    const char* mode;
    const char* acl;  // the old file's own entries (setfacl -m), or "" for none
    const char* why;
  } cases[] = {
      {"0640", "", "no ACL: the named user of the folder's default gains no read access"},
      {"0600", "", "a private file stays private"},
      {"0640", "u:daemon:r", "the file's own ACL, not the folder's"},
  };
  for (const Case& c : cases) {
    Write("geteilt.cod", kOld);
    std::string set_up = "setfacl -b '" + name + "' && chmod " + c.mode + " '" + name + "'";
    if (*c.acl) set_up += std::string(" && setfacl -m ") + c.acl + " '" + name + "'";
    ASSERT_EQ(std::system(set_up.c_str()), 0) << c.why;
    const std::string before = AclOf(name);
    ASSERT_EQ(before.find("nobody"), std::string::npos) << c.why << ": " << before;
    SaveFieldText(Path("geteilt.cod"), "NEU\r\n");
    EXPECT_EQ(Read("geteilt.cod"), "NEU\r\n") << c.why;
    EXPECT_EQ(AclOf(name), before) << c.why;
    EXPECT_EQ(Entries(), "geteilt.cod") << c.why;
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
  ASSERT_EQ(::symlink(QStringLiteral("/dev/fd/%1").arg(log).toStdString().c_str(), Native("link").c_str()), 0);
  // Every spelling that leads to the descriptor, by its links.
  const QString names[] = {
      QStringLiteral("/dev/fd/%1").arg(log),
      QStringLiteral("/proc/self/fd/%1").arg(log),
      QStringLiteral("//dev/fd/%1").arg(log),
      QStringLiteral("/dev/./fd/%1").arg(log),
      QStringLiteral("/dev/../dev/fd/%1").arg(log),
      QStringLiteral("/proc/thread-self/fd/%1").arg(log),
      Path("link"),
  };
  std::string expected = "erste Zeile\n";
  for (const QString& name : names) {
    SaveFieldText(name, name.toStdString() + "\r\n");
    expected += name.toStdString() + "\r\n";
  }
  ::close(log);
  ::unlink(Native("link").c_str());
  EXPECT_EQ(Read("log.txt"), expected);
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
