// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving a field's text with real files in a temporary folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "core/text_file.h"
#include "engine/defaults.h"
#include "engine/error.h"
#include "error_of.h"
#include "temp_folder.h"

namespace tessaplex {
namespace {

using namespace std::string_literals;

// The literal is split because a hex escape takes in every hex digit after it: "\xFCb" would be
// read as one escape. The bytes are Windows-1252, FC for ü and E4 for ä, so tests compare messages
// byte for byte.
const std::string kTooLong =
    "Text \xFC"
    "berschreitet Memo-Kapazit\xE4"
    "t";

using testing::ErrorOf;

// GoogleTest builds a new fixture object for each test, so each one works with its own TempFolder
// and a test must write every file it reads.
class TextFileTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp skips the test body, so no test runs against paths in a folder that
  // was not created.
  void SetUp() override { ASSERT_TRUE(folder_.valid()); }

  QString Path(const QString& name) const { return folder_.Path(name); }
  // The path as the messages show it (the temporary folder is ASCII).
  std::string Name(const QString& name) const { return Path(name).toStdString(); }
  void Write(const QString& name, const std::string& bytes) const { folder_.Write(name, bytes); }
  std::string Read(const QString& name) const { return folder_.Read(name); }
  // The folder's entries, hidden ones included, sorted, comma-separated.
  std::string Entries() const { return folder_.Entries().join(',').toStdString(); }

  testing::TempFolder folder_;
};

// --- Loading ---

TEST_F(TextFileTest, LoadsFileBytesByTheReadingRules) {
  const std::string big_a(kFileBlockSize + 1000, 'A');  // past the first block read
  // With "\r\nB" appended, CR is the last byte of the first block and LF the first byte of the
  // second. Converting each block by itself would turn that single break into two, "\r\n\r\n".
  const std::string block_a(kFileBlockSize - 1, 'A');   // the next byte ends the first block
  // Texts with an embedded 00 need the s suffix: a plain literal converted to std::string would
  // end at the first 00, and the case would lose the bytes it is about.
  struct Case {
    std::string bytes, text, why;
  } cases[] = {
      {"SPRACH\r\nBAUM\r\n", "SPRACH\r\nBAUM\r\n", "CR LF file"},
      {"SPRACH\nBAUM\n", "SPRACH\r\nBAUM\r\n", "LF breaks load as with CR LF"},
      {"SPRACH\rBAUM", "SPRACH\r\nBAUM", "lone CR, nothing added at the end"},
      {"\0SPRACHBAUM"s, "", "a leading 00 byte ends the text at once"},
      {"\xFF\xFES\0P\0R\0"s, "\xFF\xFES", "UTF-16: only the bytes before the first 00"},
      {big_a + "\0B"s, big_a, "a 00 byte beyond the first block read"},
      {block_a + "\r\nB", block_a + "\r\nB", "CR LF split between two blocks stays one break"},
      {block_a + "\rB", block_a + "\r\nB", "lone CR at a block's end, a letter after it"},
      {block_a + "\n\rB", block_a + "\r\n\r\nB", "LF at a block's end, CR after it: two breaks"},
      {block_a + "\r\r\n", block_a + "\r\n\r\n", "CR at a block's end, CR LF after it: two breaks"},
      {"", "", "empty file"},
  };
  for (const auto& c : cases) {
    Write("t.swd", c.bytes);
    EXPECT_EQ(LoadFieldText(Path("t.swd")), c.text) << c.why;
  }
}

TEST_F(TextFileTest, FileThatCannotBeOpenedNamesTheFullName) {
  ASSERT_TRUE(QDir(folder_.root()).mkdir("Ordner.txt"));
  struct Case {
    QString name;
    // The expected name is written out for the euro sign case because Name() yields UTF-8, while
    // the message holds Windows-1252: € becomes the byte 80, and the Chinese character has no byte
    // there and becomes '?'.
    std::string shown, why;
  } cases[] = {
      {"fehlt.pas", Name("fehlt.pas"), "no such file"},
      {"Ordner.txt", Name("Ordner.txt"), "a folder, not a file"},
      {QString::fromUtf8("Schl\u00fcssel \u20ac\u6587.swd"), folder_.root().toStdString() + "/Schl\xFCssel \x80?.swd",
       "shown in Windows-1252, '?' for a character without a form"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf([&] { (void)LoadFieldText(Path(c.name)); }), "Datei " + c.shown +
                                                                       " kann nicht ge\xF6"
                                                                       "ffnet werden")
        << c.why;
  }
}

// The limit applies to the text after line breaks are converted, not to the file size. "AB\nC" has
// 4 bytes but becomes "AB\r\nC" with 5, which exceeds 4; "ABCD", a 00 byte and 1000 x fit, because
// counting ends at the 00.
TEST_F(TextFileTest, TextLongerThanCapacityIsRefused) {
  struct Case {
    std::string bytes;
    std::size_t capacity;
    bool fits;
    std::string why;
  } cases[] = {
      {"ABCD", 4, true, "exactly full"},
      {"ABCDE", 4, false, "one byte too many"},
      {"AB\nC", 4, false, "4 file bytes, but the LF grows into CR LF"},
      {"AB\r\nC", 5, true, "CR LF does not grow"},
      {"ABCD\0"s + std::string(1000, 'x'), 4, true, "only the text before 00 counts"},
  };
  for (const auto& c : cases) {
    Write("t.txt", c.bytes);
    const std::string error = ErrorOf([&] { (void)LoadFieldText(Path("t.txt"), c.capacity); });
    EXPECT_EQ(error, c.fits ? "<no error>" : kTooLong) << c.why;
  }
}

TEST_F(TextFileTest, HugeFileWithEarlyZeroByteLoads) {
  // A sparse file three times the capacity: its text ends after "KEY\n".
  Write("big.swd", "KEY\n");
  QFile f(Path("big.swd"));
  // The bytes that resize adds read as 00, so the text ends at byte 4. A loader that judged by the
  // file size alone would refuse this file.
  ASSERT_TRUE(f.resize(static_cast<qint64>(3 * kFieldCapacity)));
  EXPECT_EQ(LoadFieldText(Path("big.swd")), "KEY\r\n");
}

TEST_F(TextFileTest, EndlessTextIsRefusedWithoutReadingItAll) {
  // A pipe that would deliver four times the capacity; the loader must stop
  // soon after the capacity is exceeded.
  const QString fifo = Path("endlos.txt");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // Writing to a pipe whose reader has gone raises SIGPIPE, which would end the whole test
  // program. With the signal ignored, write returns -1 instead and the writer's loop ends.
  const auto old_pipe = std::signal(SIGPIPE, SIG_IGN);
  std::atomic<std::size_t> written{0};
  std::thread writer([&] {
    int fd = -1;
    // A non-blocking open for writing fails until a reader has the pipe open, hence the retries.
    // The deadline ends them if the loader never opens it, so that join cannot wait forever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (fd < 0 && std::chrono::steady_clock::now() < deadline) {
      fd = open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (fd < 0) return;
    // Back to blocking mode: on a full pipe, write now waits for room. In non-blocking mode it
    // would return -1, which the loop takes for a closed reader.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const std::string block(1 << 16, 'A');
    while (written < 4 * kFieldCapacity) {
      const ssize_t n = write(fd, block.data(), block.size());
      if (n <= 0) break;  // the loader closed its end
      written += static_cast<std::size_t>(n);
    }
    close(fd);
  });
  EXPECT_EQ(ErrorOf([&] { (void)LoadFieldText(fifo); }), kTooLong);
  // Joining first makes the count final, and the old SIGPIPE handling may return only when no
  // write can follow.
  writer.join();
  std::signal(SIGPIPE, old_pipe);
  EXPECT_GT(written, kFieldCapacity);
  // The count includes bytes that were still in the pipe when the loader stopped, so the upper
  // bound leaves 4 MiB of slack above the capacity.
  EXPECT_LT(written, kFieldCapacity + (std::size_t{4} << 20)) << "read far beyond the capacity";
}

// --- Saving ---

TEST_F(TextFileTest, SavesExactBytesReplacingTheWholeOldFile) {
  std::string every_byte;
  // All 256 values include 00, a CR without LF and an LF without CR, so cutting at 00 or
  // converting breaks while saving would show up.
  for (int b = 0; b < 256; ++b) every_byte.push_back(static_cast<char>(b));
  // The new text has 258 bytes; overwriting the old 5000 in place without truncating would leave a
  // tail of x.
  Write("alt.cod", std::string(5000, 'x'));  // longer than the new text
  SaveFieldText(Path("alt.cod"), every_byte + "\r\n");
  EXPECT_EQ(Read("alt.cod"), every_byte + "\r\n");
  EXPECT_EQ(Entries(), "alt.cod");
}

TEST_F(TextFileTest, KeyFileWithLfBreaksIsSavedWithCrLf) {
  Write("lf.swd", "SPRACH\nBAUM");
  // The break changes on loading: saving writes the bytes it is given, so "\n" is already "\r\n"
  // when SaveFieldText receives the text.
  SaveFieldText(Path("crlf.swd"), LoadFieldText(Path("lf.swd")));
  EXPECT_EQ(Read("crlf.swd"), "SPRACH\r\nBAUM") << "no final break is added";
}

TEST_F(TextFileTest, FileThatCannotBeCreatedNamesTheFullName) {
  ASSERT_TRUE(QDir(folder_.root()).mkdir("Ordner.cod"));
  Write("datei.txt", "alt");
  const QString cases[][2] = {
      {"fehlt/k.swd", "the folder does not exist"},
      {"Ordner.cod", "a folder in place of the file"},
      {"datei.txt/k.swd", "a file in place of the folder"},
  };
  for (const auto& c : cases) {
    // Named references, not a structured binding: Clang 14 cannot capture one
    // in the lambda.
    const QString& name = c[0];
    const QString& why = c[1];
    EXPECT_EQ(ErrorOf([&] { SaveFieldText(Path(name), "SPRACHBAUM\r\n"); }),
              "Datei " + Name(name) + " kann nicht erstellt werden")
        << why.toStdString();
  }
  EXPECT_EQ(Read("datei.txt"), "alt");
  EXPECT_EQ(Entries(), "Ordner.cod,datei.txt") << "nothing else was created";
}

// Saves 100000 bytes to `path` in a child process whose files may grow to
// 1000 bytes only. Exit code 0: "Stream-Schreibfehler" was thrown; 1: the
// save succeeded; 2: another error; 3: anything else.
int SaveUnderFileSizeLimit(const QString& path) {
  // The limit is set in a child process because it holds for the whole process, and a lowered hard
  // limit cannot be raised again without privileges.
  const pid_t child = fork();
  if (child == 0) {
    // By default SIGXFSZ kills a process that exceeds the limit. Ignored, it lets the write fail
    // with an error that SaveFieldText can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    int code = 3;
    try {
      SaveFieldText(path, std::string(100000, 'Z'));
      code = 1;
    } catch (const Error& e) {
      code = e.message() == "Stream-Schreibfehler" ? 0 : 2;
    } catch (...) {
    }
    // _exit ends the child here, without running exit handlers or flushing output buffers copied
    // from the parent, and keeps it from going on with the remaining tests.
    _exit(code);
  }
  int status = 0;
  // -1 covers a failed fork, a failed wait and a child killed by a signal, so none of these can
  // pass for one of the codes 0 to 3.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(TextFileTest, WriteErrorKeepsOldFileAndLeavesNoTemporaryFile) {
  const std::string old = "SPRACHBAUM\r\n";
  Write("alt.cod", old);
  EXPECT_EQ(SaveUnderFileSizeLimit(Path("alt.cod")), 0);
  EXPECT_EQ(Read("alt.cod"), old) << "the old file is byte for byte intact";
  EXPECT_EQ(SaveUnderFileSizeLimit(Path("neu.cod")), 0);
  EXPECT_EQ(Entries(), "alt.cod") << "no temporary file and no half-written new file";
}

}  // namespace
}  // namespace tessaplex
