// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's file commands: Datei › Öffnen and Speichern,
// Schlüsselwort › Laden and Speichern, driven through the real dialogs
// and boxes on real files in a temporary folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>

#include "engine/defaults.h"
#include "main_window_fixture.h"
#include "toolkit/app_title.h"
#include "toolkit/file_dialog.h"

namespace tessaplex {
namespace {

using testing::ModalAnswer;

class FileCommands : public MainWindowInFolderTest {
 protected:
  QString Open(const char* action, const QString& name, int position = 0) {
    return RunWithFile(action, FileDialog::OpenCaption(), name, position);
  }
  QString Save(const char* action, const QString& name) { return RunWithFile(action, FileDialog::SaveCaption(), name); }
};

TEST_F(FileCommands, SavesTheCodeFileAndTheKeyByteForByte) {
  Trigger("Start");
  EXPECT_EQ(Save("Speichern", "code"), "");
  EXPECT_EQ(Read("code.cod"), "UDUIGYVNAELWVOTPF\r\n") << "19 bytes, default extension added";

  EXPECT_EQ(Save("SwSpeichern", "wort"), "");
  EXPECT_EQ(Read("wort.swd"), "SPRACHBAUM\r\n") << "12 bytes";

  // Typed text without a final break is written as it stands.
  SetText("SchluesselWort", "AB\r\nCD");
  EXPECT_EQ(Save("SwSpeichern", "roh.swd"), "");
  EXPECT_EQ(Read("roh.swd"), "AB\r\nCD");
}

TEST_F(FileCommands, ALongGeneratedKeyIsSavedAndLoadedAsOneLine) {
  // Long enough for the key field to hold it in rows.
  ModalAnswer prompt("Zufallsschlüssel", ModalAnswer::Type("300000", "OK"));
  Trigger("generieren");
  ASSERT_TRUE(prompt.answered());
  const std::string key = Text("SchluesselWort");
  ASSERT_EQ(key.size(), 300'002u);
  EXPECT_EQ(key.find_first_of("\r\n"), 300'000u);
  EXPECT_EQ(Save("SwSpeichern", "lang"), "");
  EXPECT_EQ(Read("lang.swd"), key);
  Trigger("Neu");
  EXPECT_EQ(Open("SWLaden", "lang.swd"), "");
  EXPECT_EQ(Text("SchluesselWort"), key);
}

TEST_F(FileCommands, KeyFileWithLfBreaksLoadsTheSameLinesAndSavesWithCrLf) {
  Write("lf.swd", "SPRACH\nBAUM\n");
  EXPECT_EQ(Open("SWLaden", "lf.swd"), "");
  EXPECT_EQ(Text("SchluesselWort"), "SPRACH\r\nBAUM\r\n");
  // A key on two lines is the same key as on one.
  Trigger("Start");
  EXPECT_EQ(Text("Ausgabe"), "UDUIGYVNAELWVOTPF\r\n");
  EXPECT_EQ(Save("SwSpeichern", "crlf"), "");
  EXPECT_EQ(Read("crlf.swd"), "SPRACH\r\nBAUM\r\n");
}

TEST_F(FileCommands, OpenLoadsByTheReadingRules) {
  struct Case {
    std::string bytes, text;
    const char* why;
  };
  const Case cases[] = {
      {"EINS\rZWEI", "EINS\r\nZWEI", "lone CR, nothing added at the end"},
      {std::string("\0ABC", 4), "", "first byte 00: empty text"},
      {std::string("H\0A\0L\0", 6), "H", "16-bit text: the bytes before its first 00"},
      {"Gr\xFC\xDF\x80\r\n", "Gr\xFC\xDF\x80\r\n", "Windows-1252 bytes kept"},
  };
  for (const auto& c : cases) {
    Write("text.txt", c.bytes);
    EXPECT_EQ(Open("Laden", "text.txt"), "") << c.why;
    EXPECT_EQ(Text("Eingabe"), c.text) << c.why;
  }
}

TEST_F(FileCommands, MissingFileShowsTheErrorBoxAndKeepsTheField) {
  const std::string before = Text("Eingabe");
  // A name without extension gets "pas", the default of Öffnen.
  EXPECT_EQ(Open("Laden", "fehlt"),
            "Datei " + QDir::toNativeSeparators(Path("fehlt.pas")) + " kann nicht geöffnet werden.");
  EXPECT_EQ(Text("Eingabe"), before);
}

// A file the program is started with, as Windows passes a double-clicked
// .cod or .swd file.
TEST_F(FileCommands, AFileGivenAtTheStartOpensInItsField) {
  Write("brief.cod", "GEHEIM\r\n");
  Write("wort.SWD", "SCHLUESSEL\r\n");
  const std::string key = Text("SchluesselWort");
  window_->OpenFile(Path("brief.cod"));
  EXPECT_EQ(Text("Eingabe"), "GEHEIM\r\n") << "a code file goes into Original";
  EXPECT_EQ(Text("SchluesselWort"), key);
  window_->OpenFile(Path("wort.SWD"));
  EXPECT_EQ(Text("SchluesselWort"), "SCHLUESSEL\r\n") << "a key file goes into Schlüsselwort, whatever its case";

  testing::ModalAnswer error(ApplicationTitle(), testing::ModalAnswer::Press("OK"));
  window_->OpenFile(Path("fehlt.cod"));
  EXPECT_TRUE(error.answered());
  EXPECT_EQ(error.text(), "Datei " + QDir::toNativeSeparators(Path("fehlt.cod")) + " kann nicht geöffnet werden.");
  EXPECT_EQ(Text("Eingabe"), "GEHEIM\r\n") << "the field keeps its text";
}

TEST_F(FileCommands, SaveFailuresKeepTheOldFile) {
  Write("alt.cod", "ALT\r\n");
  Trigger("Start");
  // (A folder in place of the file cannot be chosen here: the dialog opens
  // it. The file layer's own tests cover that case.)
  EXPECT_EQ(Save("Speichern", "fehlt/x.cod"),
            "Datei " + QDir::toNativeSeparators(Path("fehlt/x.cod")) + " kann nicht erstellt werden.");
  EXPECT_EQ(Read("alt.cod"), "ALT\r\n");
}

TEST_F(FileCommands, EmptyFieldAndCancelledDialogsChangeNothing) {
  {
    // No lines to save: the box comes before any dialog.
    ModalAnswer box(QStringLiteral("Bestätigung"), ModalAnswer::Press("OK"));
    Trigger("Speichern");
    EXPECT_TRUE(box.answered());
    EXPECT_EQ(box.text(), "Keine Daten!");
  }
  Trigger("Start");
  const std::string output = Text("Ausgabe");
  {
    ModalAnswer dialog(FileDialog::SaveCaption(), ModalAnswer::CloseWindow());
    ModalAnswer box("Warnung", ModalAnswer::Press("OK"));
    Trigger("Speichern");
    EXPECT_TRUE(box.answered());
    EXPECT_EQ(box.text(), "Die Datei wurde nicht gespeichert!");
  }
  {
    ModalAnswer dialog(FileDialog::OpenCaption(), ModalAnswer::CloseWindow());
    ModalAnswer box("Fehler", ModalAnswer::Press("OK"));
    Trigger("SWLaden");
    EXPECT_TRUE(box.answered());
    EXPECT_EQ(box.text(), QStringLiteral("Es wurde keine Datei gewählt!"));
  }
  EXPECT_EQ(Text("Ausgabe"), output);
  EXPECT_EQ(Text("SchluesselWort"), "SPRACHBAUM\r\n");
  EXPECT_TRUE(QDir(root_).entryList(QDir::Files).isEmpty());
}

TEST_F(FileCommands, DialogsKeepNameAndTypeAcrossCommands) {
  EXPECT_EQ(Save("SwSpeichern", "wort"), "");
  Trigger("Start");
  // Datei › Speichern now offers the key file's name.
  QString offered;
  {
    ModalAnswer dialog(FileDialog::SaveCaption(), [&offered](QDialog* d) {
      offered = static_cast<QFileDialog*>(d)->selectedFiles().value(0);
      d->reject();
      return true;
    });
    ModalAnswer box("Warnung", ModalAnswer::Press("OK"));
    Trigger("Speichern");
  }
  EXPECT_EQ(offered, Path("wort.swd"));

  // The third type chosen in Öffnen is preselected next time.
  Write("x.cod", "X");
  EXPECT_EQ(Open("Laden", "x.cod", 3), "");
  QString type;
  {
    ModalAnswer dialog(FileDialog::OpenCaption(), [&type](QDialog* d) {
      type = static_cast<QFileDialog*>(d)->selectedNameFilter();
      d->reject();
      return true;
    });
    ModalAnswer box("Fehler", ModalAnswer::Press("OK"));
    Trigger("Laden");
  }
  EXPECT_TRUE(type.startsWith("Code-Dateien")) << type.toStdString();
}

TEST_F(FileCommands, FilesAreInterchangeableWithTheCommandLineTool) {
  // The window's code file decrypts with tessaplex-cli ...
  Trigger("Start");
  EXPECT_EQ(Save("Speichern", "fenster"), "");
  QProcess cli;
  cli.start(TESSAPLEX_CLI_PATH, {"decrypt", "-k", "SPRACHBAUM", "fenster.cod"});
  ASSERT_TRUE(cli.waitForFinished(20000));
  EXPECT_EQ(cli.exitCode(), 0);
  EXPECT_EQ(cli.readAllStandardOutput().toStdString(), "CODIERUNGSTHEORIE\r\n");

  // ... and tessaplex-cli's code file decrypts in the window, start number
  // line and all.
  cli.start(TESSAPLEX_CLI_PATH,
            {"encrypt", "-a", "standard-random", "-s", "-815", "-k", "SPRACHBAUM", "-o", "konsole.cod", "-"});
  ASSERT_TRUE(cli.waitForStarted());
  cli.write("CODIERUNGSTHEORIE\n");
  cli.closeWriteChannel();
  ASSERT_TRUE(cli.waitForFinished(20000));
  ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  EXPECT_EQ(Read("konsole.cod"), "AHPPSWDDLHIUQEOSO\r\n-815\r\n");

  EXPECT_EQ(Open("Laden", "konsole.cod"), "");
  {
    ModalAnswer prompt("Zufallsalfabet", ModalAnswer::Press("OK"));  // opens with -815
    ModalAnswer shown(ApplicationTitle(), ModalAnswer::Press("OK"));
    Trigger("StandardZufall");
  }
  Trigger("entschluesseln");
  Trigger("Start");
  EXPECT_EQ(Text("Ausgabe"), "CODIERUNGSTHEORIE\r\n-815\r\n-815\r\n");
}

}  // namespace
}  // namespace tessaplex
