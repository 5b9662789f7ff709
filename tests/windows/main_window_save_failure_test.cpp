// SPDX-License-Identifier: GPL-3.0-or-later
// The window's file commands when saving fails or the file is no plain
// file: the error box says so, the old file survives byte for byte, nothing
// hangs, and the program still ends when asked to.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTimer>

#include "core/text_file.h"
#include "fault_injection.h"
#include "main_window_fixture.h"
#include "save_faults.h"
#include "toolkit/file_dialog.h"

namespace tessaplex {
namespace {

using testing::ClearFault;
using testing::InjectFault;
using testing::ModalAnswer;

const std::string kOld = "ALT\r\n";

class SaveFailures : public MainWindowInFolderTest {
 protected:
  void TearDown() override {
    ClearFault();
    MainWindowInFolderTest::TearDown();
  }

  // Datei › Speichern onto the existing file `name`, answering Ja to the
  // overwrite question. Returns the error box's text, "" when none came.
  QString SaveOver(const QString& name) {
    ModalAnswer dialog(FileDialog::SaveCaption(), ModalAnswer::ChooseFile(name));
    ModalAnswer overwrite(FileDialog::OverwriteCaption(), ModalAnswer::Press("Ja"));
    ModalAnswer error(ApplicationTitle(), ModalAnswer::Press("OK"));
    Trigger("Speichern");
    EXPECT_TRUE(overwrite.answered()) << name.toStdString();
    return error.answered() ? error.text() : QString();
  }

  bool IsFifo(const QString& name) const {
    struct stat info {};
    return ::lstat(QFile::encodeName(Path(name)).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
  }
};

TEST_F(SaveFailures, EveryFailingStepShowsTheErrorBoxAndKeepsTheOldFile) {
  for (const std::size_t size : testing::kSaveFaultSizes) {
    SetText("Ausgabe", std::string(size, 'C'));
    for (const testing::SaveFault& fault : testing::kSaveFaults) {
      const std::string why = testing::Describe(fault, size);
      Write("k.cod", kOld);
      InjectFault(fault.call, root_.toStdString(), fault.error, testing::FaultAfter(fault, size));
      EXPECT_EQ(SaveOver("k.cod"), "Stream-Schreibfehler.") << why;
      ClearFault();
      EXPECT_EQ(Read("k.cod"), kOld) << why;
    }
  }
  EXPECT_EQ(QDir(root_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"k.cod"});
}

TEST_F(SaveFailures, FileSizeLimitShowsTheErrorBoxAndTheWindowLivesOn) {
  IgnoreFileSizeLimitSignal();  // as the program's entry does
  Write("k.cod", kOld);
  SetText("Ausgabe", std::string(12288, 'C'));
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit limit = old_limit;
  limit.rlim_cur = 8192;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  const QString error = SaveOver("k.cod");
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old_limit), 0);
  EXPECT_EQ(error, "Stream-Schreibfehler.");
  EXPECT_EQ(Read("k.cod"), kOld);
  EXPECT_TRUE(window_->isVisible());
}

TEST_F(SaveFailures, AFifoIsNeverReplacedAndNeverWaitedFor) {
  ASSERT_EQ(::mkfifo(QFile::encodeName(Path("rohr.cod")).constData(), 0600), 0);
  Trigger("Start");
  // No program reads the pipe: refused at once, the pipe stays a pipe.
  EXPECT_EQ(SaveOver("rohr.cod"), "Datei " + Path("rohr.cod") + " kann nicht erstellt werden.");
  EXPECT_TRUE(IsFifo("rohr.cod"));

  // Öffnen on a pipe without a writer would block the window in open().
  EXPECT_EQ(RunWithFile("Laden", FileDialog::OpenCaption(), "rohr.cod"),
            "Datei " + Path("rohr.cod") + " kann nicht geöffnet werden.");
  EXPECT_TRUE(IsFifo("rohr.cod"));
}

TEST_F(SaveFailures, OpenTakesAnExistingNameWithoutExtensionAsTyped) {
  Write("ohne", "OHNE ENDUNG\r\n");
  EXPECT_EQ(RunWithFile("Laden", FileDialog::OpenCaption(), "ohne"), "");
  EXPECT_EQ(Text("Eingabe"), "OHNE ENDUNG\r\n");
  // When both exist, the name as typed wins; when it does not exist, the
  // default extension is added as before.
  Write("ohne.pas", "MIT ENDUNG\r\n");
  EXPECT_EQ(RunWithFile("Laden", FileDialog::OpenCaption(), "ohne"), "");
  EXPECT_EQ(Text("Eingabe"), "OHNE ENDUNG\r\n");
  EXPECT_EQ(RunWithFile("Laden", FileDialog::OpenCaption(), "fehlt"),
            "Datei " + Path("fehlt.pas") + " kann nicht geöffnet werden.");
  // A device is a file too: its name gets no extension.
  EXPECT_EQ(RunWithFile("Laden", FileDialog::OpenCaption(), "/dev/null"), "");
  EXPECT_EQ(Text("Eingabe"), "");
}

TEST_F(SaveFailures, ConfirmedCloseEndsTheProgramWhileTheUnownedBoxIsOpen) {
  SetText("SchluesselWort", "");
  bool closed_inside = false;
  bool still_open = false;
  ModalAnswer confirm(QStringLiteral("Bestätigung"), ModalAnswer::Press("Ja"));
  ModalAnswer goodbye(QStringLiteral("Information"), ModalAnswer::Press("OK"));
  ModalAnswer box("Eingabefehler", [&](QDialog* d) {
    // Beenden while the box waits; the box is not answered here. Should it
    // outlive the end, it is closed later so that the test can fail.
    Trigger("Ende");
    closed_inside = !window_->isVisible();
    QTimer::singleShot(3000, d, [d, &still_open] {
      still_open = true;
      d->reject();
    });
    return true;
  });
  Trigger("Start");  // returns at once; the box stays open
  ASSERT_TRUE(testing::WaitUntil([&] { return goodbye.answered(); }));
  EXPECT_TRUE(box.answered());
  EXPECT_FALSE(still_open) << "the box outlived the confirmed end";
  EXPECT_TRUE(confirm.answered());
  EXPECT_TRUE(goodbye.answered());
  EXPECT_TRUE(closed_inside);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(w->isVisible()) << w->windowTitle().toStdString() << " is still open";
  }
}

}  // namespace
}  // namespace tessaplex
