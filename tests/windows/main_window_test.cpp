// SPDX-License-Identifier: GPL-3.0-or-later
// The main window at start, its closing, and the direction items.

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>

#include "engine/alphabet.h"
#include "main_window_fixture.h"
#include "toolkit/app_title.h"

namespace tessaplex {
namespace {

using testing::ModalAnswer;

// Drives the main window through the fixture, which finds actions and fields by object name, and
// checks texts, colours, geometry, menus, closing and help. Tests that open a modal box construct
// their ModalAnswer before the action that opens it, because that action returns only once the box
// is gone. What the box showed is therefore read from the ModalAnswer afterwards. Several tests
// first put a text into a field and read it again at the end, to show that the steps between left
// it alone.
TEST_F(MainWindowTest, StartsWithTheSampleTextsAndStandardNormal) {
  EXPECT_EQ(Text("Eingabe"), "CODIERUNGSTHEORIE\r\n");
  EXPECT_EQ(Text("SchluesselWort"), "SPRACHBAUM\r\n");
  EXPECT_EQ(Text("Ausgabe"), "");
  EXPECT_TRUE(Action("Verschluesseln")->isChecked());
  EXPECT_TRUE(Action("StandardNormal")->isChecked());
  EXPECT_EQ(window_->alphabetPair(), StandardPair());
  EXPECT_EQ(window_->startZahl(), "");
  EXPECT_EQ(window_->windowTitle(), "Vigenère-Verschlüsselung");
  auto* anzeige = window_->findChild<QLabel*>("LabelAnzeige");
  EXPECT_EQ(anzeige->text(), "verschlüsselte Datei");
  // Blue holds only at the start: choosing the direction again later gives the same caption in
  // red.
  EXPECT_EQ(anzeige->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  // QWidget::focusWidget() is the child that has the focus within this window, so the check does
  // not depend on the window being the active one.
  EXPECT_EQ(window_->focusWidget(), Field("Eingabe"));
}

TEST_F(MainWindowTest, ClientAreaIsFixedAndGreen) {
  QWidget* client = window_->centralWidget();
  EXPECT_EQ(client->size(), QSize(632, 455));
  EXPECT_EQ(client->palette().color(QPalette::Window), QColor(0, 128, 0));
  // Equal limits leave the user no other size to drag the window to.
  EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
  EXPECT_FALSE(window_->windowFlags() & Qt::WindowMaximizeButtonHint);
  // Both text fields share top 170 and height 254. Eingabe ends at x = 13 + 293 = 306, which
  // leaves 19 pixels before Ausgabe at 325.
  EXPECT_EQ(Field("Eingabe")->geometry(), QRect(13, 170, 293, 254));
  EXPECT_EQ(Field("Ausgabe")->geometry(), QRect(325, 170, 287, 254));
  EXPECT_EQ(Field("SchluesselWort")->geometry(), QRect(16, 32, 593, 89));
  // pixelSize() is -1 for a font sized in points, so this also requires the size to be set in
  // pixels.
  EXPECT_EQ(Field("Eingabe")->font().pixelSize(), 13);
  EXPECT_EQ(Field("Eingabe")->font().family(), "Times New Roman");
  // The wrap mode also decides how a text is stored: FieldContentFor cuts overlong lines into soft
  // rows only for a field that wraps.
  EXPECT_EQ(Field("Eingabe")->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(Field("SchluesselWort")->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

// The widget that Tab moves the focus to from `w`.
QWidget* NextTabStop(QWidget* w) {
  // The focus chain is a ring through all the widgets of the window, so coming back to `w` ends
  // the search.
  for (QWidget* next = w->nextInFocusChain(); next != w; next = next->nextInFocusChain()) {
    // The policy is a set of bits: StrongFocus contains TabFocus, so a comparison with == would
    // miss it.
    if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()) return next;
  }
  return w;
}

TEST_F(MainWindowTest, TabGoesEingabeAusgabeSchluesselWort) {
  // The three steps close the circle, so a further tab stop anywhere between the fields would fail
  // one of them.
  EXPECT_EQ(NextTabStop(Field("Eingabe")), Field("Ausgabe"));
  EXPECT_EQ(NextTabStop(Field("Ausgabe")), Field("SchluesselWort"));
  EXPECT_EQ(NextTabStop(Field("SchluesselWort")), Field("Eingabe"));
  for (const char* field : {"Eingabe", "Ausgabe", "SchluesselWort"}) {
    EXPECT_TRUE(Field(field)->tabChangesFocus()) << field;  // Tab moves on, Enter breaks the line
  }
}

TEST_F(MainWindowTest, MenuTreeWithCaptionsAndAccessKeys) {
  QStringList tree;
  for (QAction* top : window_->menuBar()->actions()) {
    tree << top->text();
    // A top item without a menu, such as "S&tart", adds only its own caption.
    if (QMenu* menu = top->menu()) {
      for (QAction* item : menu->actions()) tree << "  " + (item->isSeparator() ? "-" : item->text());
    }
  }
  // The whole list is compared at once, so order and separators count too. Within each menu the
  // letters after "&" differ; a new item needs a free one to be picked by its key alone.
  const QStringList expected = {
      "&Datei",
      "  &Öffnen",
      "  &Speichern",
      "  -",
      "  &Beenden",
      "&Codierungsart",
      "  &verschlüsseln",
      "  &entschlüsseln",
      "&Alphabet",
      "  &Standard normal",
      "  Standard &zufällig",
      "  Erweitert &normal",
      "  &Erweitert zufällig",
      "&Schlüsselwort",
      "  &Neu",
      "  &generieren",
      "  &Laden",
      "  &Speichern",
      "  &rekonstruieren",
      "  -",
      "  &knacken …",
      "S&tart",
      "&Hilfe",
      "  &Tips",
      "  -",
      "  &Info",
  };
  EXPECT_EQ(tree, expected);
  EXPECT_NE(window_->findChild<QAction*>("N1"), nullptr);
  EXPECT_NE(window_->findChild<QAction*>("N2"), nullptr);
  EXPECT_NE(window_->findChild<QAction*>("N3"), nullptr);
}

TEST_F(MainWindowTest, DirectionItemsSetTheLabelAndLeaveTheFields) {
  // A text of its own in Ausgabe would expose a direction item that clears or recomputes the
  // result.
  SetText("Ausgabe", "X\r\n");
  auto* anzeige = window_->findChild<QLabel*>("LabelAnzeige");
  Trigger("entschluesseln");
  EXPECT_TRUE(Action("entschluesseln")->isChecked());
  EXPECT_FALSE(Action("Verschluesseln")->isChecked());
  EXPECT_EQ(anzeige->text(), "entschlüsselte Datei");
  EXPECT_EQ(anzeige->palette().color(QPalette::WindowText), QColor(0, 255, 0));
  Trigger("Verschluesseln");
  EXPECT_TRUE(Action("Verschluesseln")->isChecked());
  EXPECT_EQ(anzeige->text(), "verschlüsselte Datei");
  EXPECT_EQ(anzeige->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(Text("Eingabe"), "CODIERUNGSTHEORIE\r\n");
  EXPECT_EQ(Text("Ausgabe"), "X\r\n");
}

TEST_F(MainWindowTest, ClosingAnsweredWithAnythingButJaKeepsEveryText) {
  SetText("Ausgabe", "Ergebnis\r\n");
  const std::pair<const char*, std::function<bool(QDialog*)>> refusals[] = {
      {"Nein", ModalAnswer::Press("Nein")},
      {"Escape", ModalAnswer::Key(Qt::Key_Escape)},
      {"closing the box", ModalAnswer::CloseWindow()},
  };
  for (const auto& [why, act] : refusals) {
    // A new ModalAnswer for each round, so answered() speaks for this refusal alone.
    ModalAnswer question("Bestätigung", act);
    Trigger("Ende");
    EXPECT_TRUE(question.answered()) << why;
    EXPECT_EQ(question.text(), "Willst du wirklich beenden?");
    EXPECT_EQ(question.buttons(), QStringList({"Ja", "Nein"}));
    EXPECT_TRUE(window_->isVisible()) << why;
  }
  {
    ModalAnswer question("Bestätigung", ModalAnswer::Press("Nein"));
    window_->close();  // the title bar's close button, Alt+F4
    EXPECT_TRUE(question.answered());
    EXPECT_TRUE(window_->isVisible());
  }
  EXPECT_EQ(Text("Eingabe"), "CODIERUNGSTHEORIE\r\n");
  EXPECT_EQ(Text("SchluesselWort"), "SPRACHBAUM\r\n");
  EXPECT_EQ(Text("Ausgabe"), "Ergebnis\r\n");
}

TEST_F(MainWindowTest, ClosingAnsweredWithJaSaysGoodbyeAndCloses) {
  // One Trigger opens both boxes in turn, so both answers must be ready before it.
  ModalAnswer question("Bestätigung", ModalAnswer::Press("Ja"));
  ModalAnswer goodbye("Information", ModalAnswer::Press("OK"));
  Trigger("Ende");
  EXPECT_TRUE(goodbye.answered());
  EXPECT_EQ(goodbye.text(), "Herr Vigenére verabschiedet sich.");
  EXPECT_FALSE(window_->isVisible());
}

TEST_F(MainWindowTest, SessionEndAsksOnceAndRefusesOnNein) {
  {
    // The block ends this answer before the next one for the same caption is set up. A refusal
    // must not be remembered: the second ConfirmEnd() has to ask again.
    ModalAnswer question("Bestätigung", ModalAnswer::Press("Nein"));
    EXPECT_FALSE(window_->ConfirmEnd());
  }
  ModalAnswer question("Bestätigung", ModalAnswer::Press("Ja"));
  ModalAnswer goodbye("Information", ModalAnswer::Press("OK"));
  EXPECT_TRUE(window_->ConfirmEnd());
  // The close that ends the session asks no second time.
  ModalAnswer again("Bestätigung", ModalAnswer::Press("Nein"));
  // If the window did ask again, `again` would press "Nein", and both checks below would fail.
  window_->close();
  QApplication::processEvents();
  EXPECT_FALSE(again.answered());
  EXPECT_FALSE(window_->isVisible());
}

TEST_F(MainWindowTest, HelpItemsShowTheirWindowsModallyAndNothingWithoutThem) {
  Trigger("Tips");  // no windows given: nothing opens, nothing breaks
  Trigger("Info1");
  // Both dialogs live on the stack of the test, so the window must not delete them.
  QDialog info;
  info.setWindowTitle("Über das Programm");
  QDialog regeln;
  regeln.setWindowTitle("Anleitung");
  // Both parameters take a QDialog, so swapped arguments would compile; the captions expected
  // below catch that.
  window_->setHelpWindows(&info, &regeln);
  for (const char* item : {"Tips", "Info1"}) {
    bool modal = false;
    // The std::string makes this a comparison of characters; two const char* would compare
    // addresses.
    ModalAnswer shown(item == std::string("Tips") ? "Anleitung" : "Über das Programm", [&](QDialog* d) {
      // Noted while the dialog is still up, as it is no longer the active modal widget once
      // Trigger has returned.
      modal = QApplication::activeModalWidget() == d;
      return ModalAnswer::CloseWindow()(d);
    });
    Trigger(item);
    EXPECT_TRUE(shown.answered()) << item;
    EXPECT_TRUE(modal) << item;
  }
}

}  // namespace
}  // namespace tessaplex
