// SPDX-License-Identifier: GPL-3.0-or-later
// The two file dialog objects, driven through Qt's real (non-native) dialog.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>

#include "core/translations.h"
#include "modal_answer.h"
#include "toolkit/file_dialog.h"

namespace tessaplex {
namespace {

using testing::ModalAnswer;

// Checks what the file dialogs offer, return and remember, and that their texts are German. Each
// dialog test creates a ModalAnswer first and then calls execute, which blocks; the answer's timer
// fires inside that call, inspects or fills in the dialog and ends it. What the answer saw is
// stored in locals of the test and compared after execute returns. The fixture gives each test a
// folder of its own as current directory, because the dialogs both read and change that directory.
// The last test opens no dialog and asks the translations directly.
const QString kOpenFilter = QString::fromUtf8(
    "TextDateien (*.txt)|*.txt|Schl\u00fcsselDateien (*.swd)|*.swd |Code-Dateien (*.cod)|*.cod|Alle (*.*)|*.*");
// The blanks around the bar are part of the test data: the dialog must show and match this type as
// if they were not there.
const QString kKeyLoadFilter = QString::fromUtf8("Schl\u00fcsselDateien (*.swd) | *.swd");
const QString kCodeSaveFilter = "Code-Dateien (*.cod)|*.cod";

std::function<bool(QDialog*)> Choose(const QString& name, int position = 0) {
  return ModalAnswer::ChooseFile(name, position);
}

// What the dialog offered when it opened.
struct Offer {
  QString directory, file, type;
};

// Records the offer, then cancels after selecting another type, which must
// not be kept.
std::function<bool(QDialog*)> LookAndCancel(Offer* offer) {
  return [offer](QDialog* d) {
    auto* dialog = qobject_cast<QFileDialog*>(d);
    if (!dialog) return false;
    offer->directory = dialog->directory().absolutePath();
    // value(0) gives an empty string when nothing is selected, where first() would need a
    // non-empty list.
    offer->file = dialog->selectedFiles().value(0);
    offer->type = dialog->selectedNameFilter();
    // In kOpenFilter this moves to "Alle", so a dialog that kept the type on cancel would report
    // position 4 next time.
    dialog->selectNameFilter(dialog->nameFilters().constLast());
    dialog->reject();
    return true;
  };
}

// The leading :: is needed: inside tessaplex, plain testing means tessaplex::testing, which has no
// Test class.
class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The dialogs' paths are compared as text, so links in the temporary path are resolved once
    // here.
    root_ = QDir(dir_.path()).canonicalPath();
    ASSERT_TRUE(QDir::setCurrent(root_));
  }
  // Runs before dir_ is destroyed, so the process has left the folder by the time it is deleted,
  // and the next test starts from the old directory.
  void TearDown() override { QDir::setCurrent(old_current_); }

  QString Path(const QString& name) const { return root_ + "/" + name; }

  // Initialised when the fixture is constructed, before SetUp changes the directory.
  const QString old_current_ = QDir::currentPath();
  QTemporaryDir dir_;
  QString root_;
};

// None of the chosen files exists, so the open cases also show that a missing name is accepted.
// "brief" becomes "brief.pas", while "brief.txt" keeps its ending although the default is "pas".
TEST_F(FileDialogTest, NameWithoutExtensionGetsTheDefaultOne) {
  struct Case {
    FileDialog::Kind kind;
    QString filter, suffix, typed, chosen;
    const char* why;
  } cases[] = {
      {FileDialog::Kind::Open, kOpenFilter, "pas", "brief", "brief.pas", "open: missing file accepted, .pas added"},
      {FileDialog::Kind::Open, kOpenFilter, "pas", "brief.txt", "brief.txt", "an extension of its own stays"},
      {FileDialog::Kind::Save, kCodeSaveFilter, "cod", "geheim", "geheim.cod", "save: .cod added"},
  };
  for (const auto& c : cases) {
    FileDialog dialog(c.kind);
    dialog.setFilter(c.filter);
    dialog.setDefaultSuffix(c.suffix);
    // Must exist before execute, which returns only when something has closed the dialog.
    ModalAnswer answer(c.kind == FileDialog::Kind::Open ? FileDialog::OpenCaption() : FileDialog::SaveCaption(),
                       Choose(c.typed));
    // Compares an optional with a path, so a cancelled dialog fails here as well.
    EXPECT_EQ(dialog.execute(nullptr), Path(c.chosen)) << c.why;
    EXPECT_TRUE(answer.answered()) << c.why;
  }
}

// Follows one dialog object through several uses: a cancel that leaves it empty, a choice that it
// keeps, two cancels that must not disturb that, and then a change to a shorter list of types.
TEST_F(FileDialogTest, KeepsNameAndTypeForTheNextUseAndCancelKeepsThem) {
  FileDialog lesen(FileDialog::Kind::Open, "DateiLesen");
  lesen.setFilter(kOpenFilter);
  lesen.setDefaultSuffix("pas");
  {
    // Declared before the answer that writes to it, so it outlives that answer.
    Offer first;
    ModalAnswer answer(FileDialog::OpenCaption(), LookAndCancel(&first));
    EXPECT_EQ(lesen.execute(nullptr), std::nullopt);
    EXPECT_EQ(first.directory, root_) << "starts in the current directory";
    EXPECT_TRUE(lesen.fileName().isEmpty()) << "nothing kept yet";
    EXPECT_TRUE(first.type.startsWith("TextDateien")) << "position 1 at first";
  }
  {
    // Position 3 of kOpenFilter is "Code-Dateien". The typed name has its own extension, so the
    // default "pas" is not added.
    ModalAnswer answer(FileDialog::OpenCaption(), Choose("geheim.cod", 3));
    EXPECT_EQ(lesen.execute(nullptr), Path("geheim.cod"));
  }
  EXPECT_EQ(lesen.fileName(), Path("geheim.cod"));
  EXPECT_EQ(lesen.filterIndex(), 3);
  for (int use = 0; use < 2; ++use) {  // the cancelled first look changes nothing for the second
    Offer again;
    ModalAnswer answer(FileDialog::OpenCaption(), LookAndCancel(&again));
    EXPECT_EQ(lesen.execute(nullptr), std::nullopt);
    EXPECT_EQ(again.file, Path("geheim.cod")) << "use " << use;
    EXPECT_TRUE(again.type.startsWith("Code-Dateien")) << "use " << use;
    EXPECT_EQ(lesen.fileName(), Path("geheim.cod"));
    EXPECT_EQ(lesen.filterIndex(), 3);
  }

  // Schlüsselwort › Laden uses the same object with one type: the kept
  // position 3 lies beyond it, so the first type is preselected.
  lesen.setFilter(kKeyLoadFilter);
  // The default suffix belongs to the use, not to the kept name: "schluessel" below becomes
  // "schluessel.swd".
  lesen.setDefaultSuffix("swd");
  {
    Offer key;
    ModalAnswer answer(FileDialog::OpenCaption(), LookAndCancel(&key));
    EXPECT_EQ(lesen.execute(nullptr), std::nullopt);
    EXPECT_TRUE(key.type.startsWith(QString::fromUtf8("Schl\u00fcsselDateien")));
    EXPECT_EQ(key.file, Path("geheim.cod")) << "the name is offered whatever the command";
  }
  {
    // Position 0 leaves the preselected type alone. Accepting stores it, so the kept index goes
    // from 3 to 1, which the cancel before did not do.
    ModalAnswer answer(FileDialog::OpenCaption(), Choose("schluessel"));
    EXPECT_EQ(lesen.execute(nullptr), Path("schluessel.swd"));
    EXPECT_EQ(lesen.filterIndex(), 1);
  }
}

TEST_F(FileDialogTest, CurrentDirectoryFollowsTheChosenFile) {
  ASSERT_TRUE(QDir(root_).mkdir("sub"));
  FileDialog speichern(FileDialog::Kind::Save, "DateiSpeichern");
  speichern.setFilter(kCodeSaveFilter);
  speichern.setDefaultSuffix("cod");
  {
    // Types a full path into another folder, without an extension: the suffix is added to the last
    // part, and that folder becomes the current one.
    ModalAnswer answer(FileDialog::SaveCaption(), Choose(Path("sub/code")));
    EXPECT_EQ(speichern.execute(nullptr), Path("sub/code.cod"));
  }
  EXPECT_EQ(QDir::currentPath(), Path("sub"));

  // The other dialog now starts there.
  FileDialog lesen(FileDialog::Kind::Open);
  lesen.setFilter(kOpenFilter);
  Offer offer;
  // Only looks and cancels, so the directory it reports is the one the save dialog left behind.
  ModalAnswer answer(FileDialog::OpenCaption(), LookAndCancel(&offer));
  EXPECT_EQ(lesen.execute(nullptr), std::nullopt);
  EXPECT_EQ(offer.directory, Path("sub"));
  EXPECT_EQ(QDir::currentPath(), Path("sub")) << "cancel does not move it";
}

// The typed name is "alt", so the question must come for "alt.cod": the extension has to be added
// before the dialog looks for an existing file.
TEST_F(FileDialogTest, SaveAsksBeforeOverwritingAnExistingFile) {
  QFile existing(Path("alt.cod"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  struct Case {
    bool prompt;
    QString reply;  // "" when no question may come
    std::optional<QString> chosen;
    const char* why;
  } cases[] = {
      {true, "Ja", Path("alt.cod"), "replacing confirmed"},
      {true, "Nein", std::nullopt, "replacing refused: the dialog stays open (then cancelled)"},
      {false, "", Path("alt.cod"), "no prompt asked for"},
  };
  for (const auto& c : cases) {
    FileDialog speichern(FileDialog::Kind::Save);
    speichern.setFilter(kCodeSaveFilter);
    speichern.setDefaultSuffix("cod");
    speichern.setOverwritePrompt(c.prompt);
    // Armed in every row. Where no question may come, an unexpected one would be refused with
    // "Nein", and both the result and answered() would show it.
    ModalAnswer question(FileDialog::OverwriteCaption(), ModalAnswer::Press(c.reply.isEmpty() ? "Nein" : c.reply));
    // ChooseFile would not do here: it leaves the dialog open after a refusal, and execute would
    // go on waiting.
    ModalAnswer answer(FileDialog::SaveCaption(), [](QDialog* d) {
      auto* dialog = qobject_cast<QFileDialog*>(d);
      if (!dialog) return false;
      if (!ModalAnswer::TypeFileName(dialog, "alt")) return false;
      // Called through QDialog because QFileDialog declares accept protected. The question runs
      // its own event loop inside this call, where the other answer's timer still fires.
      d->accept();  // the question, if any, is answered in here
      // After "Nein" the dialog is still visible; rejecting it lets execute return without a name.
      if (dialog->isVisible()) dialog->reject();
      return true;
    });
    EXPECT_EQ(speichern.execute(nullptr), c.chosen) << c.why;
    EXPECT_EQ(question.answered(), !c.reply.isEmpty()) << c.why;
    // The text is filled in only by an answered question, so the row without one is left out.
    if (question.answered()) {
      EXPECT_TRUE(question.text().contains("alt.cod")) << c.why;
    }
  }
}

// Finds every visible label with an ampersand and separately those without a buddy. The first list
// must hold the two expected labels, which proves that the search found something, and the second
// must be empty.
TEST_F(FileDialogTest, LabelsUnderlineTheirLetterInsteadOfShowingTheAmpersand) {
  // A label shows its "&" as it is unless it has a buddy to go to.
  for (const auto kind : {FileDialog::Kind::Open, FileDialog::Kind::Save}) {
    const QString caption = kind == FileDialog::Kind::Open ? FileDialog::OpenCaption() : FileDialog::SaveCaption();
    FileDialog dialog(kind);
    dialog.setFilter(kOpenFilter);
    QStringList with_ampersand, shown_plainly;
    ModalAnswer answer(caption, [&](QDialog* d) {
      for (auto* label : d->findChildren<QLabel*>()) {
        if (!label->isVisible() || !label->text().contains(QLatin1Char('&'))) continue;
        with_ampersand.append(label->text());
        if (!label->buddy()) shown_plainly.append(label->text());
      }
      // Ends execute; the lists captured by reference are complete by then.
      d->reject();
      return true;
    });
    (void)dialog.execute(nullptr);
    ASSERT_TRUE(answer.answered()) << caption.toStdString();
    // findChildren promises no useful order, so the labels are sorted before the comparison.
    with_ampersand.sort();
    EXPECT_EQ(with_ampersand, QStringList({"Datei&name:", "Datei&typ:"})) << caption.toStdString();
    EXPECT_EQ(shown_plainly, QStringList()) << caption.toStdString();
  }
}

// Each row selects a type by its position, reads the descriptions in the type list and the names
// in the file list, then cancels. The three empty files differ in their endings, and "c" has none,
// so each pattern shows what it lets through.
TEST_F(FileDialogTest, ShowsDescriptionsAndListsMatchingFiles) {
  for (const char* name : {"a.swd", "b.txt", "c"}) {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  struct Case {
    QString filter;
    int position;
    QStringList descriptions, listed;
    const char* why;
  } cases[] = {
      {kKeyLoadFilter, 1, {QString::fromUtf8("Schl\u00fcsselDateien (*.swd)")}, {"a.swd"}, "blanks around the bar"},
      {kOpenFilter, 2, {}, {"a.swd"}, "a blank after the pattern"},
      {kOpenFilter, 4, {}, {"a.swd", "b.txt", "c"}, "*.* lists names without a dot too"},
  };
  for (const auto& c : cases) {
    FileDialog lesen(FileDialog::Kind::Open);
    lesen.setFilter(c.filter);
    QStringList shown, listed;
    ModalAnswer answer(FileDialog::OpenCaption(), [&](QDialog* d) {
      auto* dialog = qobject_cast<QFileDialog*>(d);
      if (!dialog) return false;
      // Positions count from 1 and the list from 0: position 4 is entry 3, "Alle".
      dialog->selectNameFilter(dialog->nameFilters().at(c.position - 1));
      for (auto* types : dialog->findChildren<QComboBox*>()) {  // the list showing the selected type
        // The dialog has other combo boxes, such as the one for the folder; the type list is the
        // one whose current text is the selected type.
        if (types->currentText() != dialog->selectedNameFilter()) continue;
        for (int i = 0; i < types->count(); ++i) shown.append(types->itemText(i));
      }
      QAbstractItemView* files = nullptr;
      for (auto* view : dialog->findChildren<QAbstractItemView*>()) {
        // The file list (behind the dialog's German sizes and dates).
        const bool file_list = qobject_cast<QFileSystemModel*>(view->model()) != nullptr ||
                               (dialog->proxyModel() != nullptr &&
                                view->model() == static_cast<QAbstractItemModel*>(dialog->proxyModel()));
        // The side bar is an item view too, and the list and detail views share their files, so
        // both the model and the visibility decide.
        if (file_list && view->isVisible()) files = view;
      }
      if (files) {
        // The folder is read in the background: wait for the expected list,
        // keeping the last one seen for the failure message.
        testing::WaitUntil([&] {
          // The condition is tried again and again, so each try starts with an empty list;
          // otherwise names would pile up.
          listed.clear();
          for (int r = 0; r < files->model()->rowCount(files->rootIndex()); ++r)
            listed.append(files->model()->index(r, 0, files->rootIndex()).data().toString());
          // Sorted like the expected lists, so the dialog's own order does not matter.
          listed.sort();
          return listed == c.listed;
        });
      }
      // Reached after a timeout too, so a wrong list ends in a failed comparison and not in a
      // dialog that stays open.
      dialog->reject();
      return true;
    });
    EXPECT_EQ(lesen.execute(nullptr), std::nullopt);
    // An empty list of descriptions means that this row checks only the files.
    if (!c.descriptions.isEmpty()) {
      EXPECT_EQ(shown.join('|').toStdString(), c.descriptions.join('|').toStdString()) << c.why;
    }
    EXPECT_EQ(listed.join(',').toStdString(), c.listed.join(',').toStdString()) << c.why;
  }
}

// Everything a person reads in the dialog: captions, labels, buttons and
// their tips, the lists' entries, the file list's headings and cells, the
// context menu's items.
QStringList ShownTexts(QFileDialog* dialog) {
  QStringList texts{dialog->windowTitle()};
  // Takes hidden widgets as well, so texts that appear only in another state of the dialog are
  // checked too.
  for (auto* label : dialog->findChildren<QLabel*>()) texts << label->text();
  for (auto* button : dialog->findChildren<QAbstractButton*>()) texts << button->text() << button->toolTip();
  for (auto* list : dialog->findChildren<QComboBox*>()) {
    for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
  }
  for (auto* action : dialog->findChildren<QAction*>()) texts << action->text();
  // "treeView" is the object name Qt gives the detail view in its own dialog; a native dialog has
  // no such child.
  if (auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
    const QAbstractItemModel* model = view->model();
    for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
      // Goes column by column, the heading first and then its cells, so sizes, types and dates are
      // all collected.
      texts << model->headerData(column, Qt::Horizontal).toString();
      for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        texts << model->index(row, column, view->rootIndex()).data().toString();
      }
    }
  }
  return texts;
}

// The English words of Qt's file dialog and its boxes, as Qt shows them
// without a German translation, and "Sie", which the program never says.
const QRegularExpression kForeign(QStringLiteral(
    "\\b(bytes?|KB|Size|Type|Date Modified|File|Folder|Look in|Back|Forward|Parent Directory|Create New Folder|"
    "List View|Detail View|Open|Save|Cancel|Rename|Delete|Show hidden files|New Folder|Recent Places|My Computer|"
    "Yes|No|Directory|Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec|Sie|Ihre?)\\b"));

// Sets up one file of known size and date and a folder, reads everything the dialog shows, then
// starts Qt's deletion of the file and answers "Nein".
TEST_F(FileDialogTest, QtsOwnTextsAreGermanAndSayDu) {
  InstallGermanTranslations(*QCoreApplication::instance());
  {
    QFile file(root_ + "/probe.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The size is checked as a cell below: 42 bytes must read "42 Bytes".
    ASSERT_EQ(file.write(QByteArray(42, 'A')), 42);
    file.close();
    // Opened again because setFileTime needs an open file; the first close has already flushed the
    // bytes, so no late write changes the time again.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 16), QTime(9, 41)), QFileDevice::FileModificationTime));
  }
  ASSERT_TRUE(QDir(root_).mkdir("ordner"));

  QStringList shown;
  QString size_cell, date_cell;
  // The box of the list's Löschen, over the file dialog.
  ModalAnswer delete_question("Löschen", ModalAnswer::Press("Nein"));
  ModalAnswer dialog(FileDialog::OpenCaption(), [&](QDialog* d) {
    auto* files = qobject_cast<QFileDialog*>(d);
    if (!files) return false;
    auto* view = files->findChild<QTreeView*>(QStringLiteral("treeView"));
    // The size and date columns belong to the detail view, so it is switched on before the cells
    // are read.
    if (auto* details = files->findChild<QToolButton*>(QStringLiteral("detailModeButton"))) details->click();
    // The list fills in the background.
    if (!view || view->model()->rowCount(view->rootIndex()) < 2) return false;
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
      const QModelIndex name = view->model()->index(row, 0, view->rootIndex());
      if (name.data().toString() != "probe.txt") continue;
      // In Qt's file system model column 1 is the size and column 3 the date; column 2, between
      // them, is the type.
      size_cell = name.siblingAtColumn(1).data().toString();
      date_cell = name.siblingAtColumn(3).data().toString();
      // The delete action works on the selected entry, so the file must be current before it is
      // triggered.
      view->setCurrentIndex(name);
    }
    // Collected before the deletion starts, while the dialog is in its normal state.
    shown = ShownTexts(files);
    // Qt's own question before deleting a file.
    // (Its context menu enables the item for a file the user may write.)
    for (auto* action : files->findChildren<QAction*>()) {
      if (action->objectName() != "qt_delete_action") continue;
      action->setEnabled(true);
      // Returns only when the question is closed. This answer has stopped its timer, so
      // delete_question, which waits for another caption, presses the button.
      action->trigger();
    }
    files->reject();
    return true;
  });
  FileDialog open(FileDialog::Kind::Open);
  open.setFilter(kOpenFilter);
  EXPECT_FALSE(open.execute(nullptr));
  // Without an answer the cells and texts would be empty, and the loop over the texts would pass
  // with nothing to check.
  ASSERT_TRUE(dialog.answered());

  EXPECT_EQ(size_cell, "42 Bytes");
  EXPECT_EQ(date_cell, "16.12.26 09:41");
  // The pattern takes whole words and respects case, so "42 Bytes" passes while "42 bytes" would
  // be reported.
  for (const QString& text : shown) {
    EXPECT_FALSE(kForeign.match(text).hasMatch()) << text.toStdString();
  }
  ASSERT_TRUE(delete_question.answered()) << "the file list's Löschen asks first";
  EXPECT_EQ(delete_question.text(), "Willst du „probe.txt“ wirklich löschen?");
  EXPECT_EQ(delete_question.buttons(), QStringList({"Ja", "Nein"}));
  // The refusal must have kept the file, so the question really decides about the deletion.
  EXPECT_TRUE(QFile::exists(root_ + "/probe.txt"));
}

// Every text of Qt's dialogs that Qt's German says with "Sie" is said with
// "du"; the dialog shows them only after a mistake the test cannot make
// (a name that is gone, a write-protected file, which root may delete).
TEST(QtGermanTexts, TheProgramsOwnSayDu) {
  // Installed here too, so the test also holds when it is run alone.
  InstallGermanTranslations(*QCoreApplication::instance());
  const struct {
    const char* context;
    const char* english;
    const char* german;
  } cases[] = {
      {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
       "„%1“ ist schreibgeschützt.\nMöchtest du die Datei trotzdem löschen?"},
      {"QFileDialog", "Are you sure you want to delete '%1'?", "Willst du „%1“ wirklich löschen?"},
      {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
       "%1\nDas Verzeichnis wurde nicht gefunden.\nPrüfe, ob der Name des Verzeichnisses richtig ist."},
      {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
       "%1\nDie Datei wurde nicht gefunden.\nPrüfe, ob der Dateiname richtig ist."},
      {"QInputDialog", "Enter a value:", "Gib einen Wert ein:"},
  };
  for (const auto& c : cases) {
    // The English text is the key of the lookup and must match Qt's exactly, line breaks included.
    // A key without a translation comes back in English and fails here; "%1" stays because
    // translate fills in nothing.
    EXPECT_EQ(QCoreApplication::translate(c.context, c.english), QString::fromUtf8(c.german)) << c.english;
  }
  // Qt's own German is loaded under ours: a text we leave alone.
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Detail View"), "Details");
}

}  // namespace
}  // namespace tessaplex
