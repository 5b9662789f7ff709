// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told about each window and box, read from Qt's
// accessibility interfaces under the offscreen platform: every control
// that a user operates or reads has a name, and the names are the visible
// labels. (tests/accessibility drives the real program through AT-SPI.)
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>

#include "analyse_sample.h"
#include "engine/alphabet.h"
#include "main_window_fixture.h"
#include "modal_answer.h"
#include "toolkit/file_dialog.h"
#include "toolkit/input_box.h"
#include "toolkit/message_box.h"
#include "windows/About.h"
#include "windows/Analyse.h"
#include "windows/HilfeRegeln.h"
#include "windows/Info.h"
#include "windows/Morvel2.h"

namespace tessaplex {
namespace {

using testing::ModalAnswer;

// Decides which roles must have a name. Graphics and charts count because they tell the user
// something, though nobody operates them. A role not listed, such as a dialog or plain static
// text, is passed over without a report, so a window that starts to use another kind of control
// needs its role added here.
bool IsControl(QAccessible::Role role) {
  switch (role) {
    case QAccessible::EditableText:
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::Graphic:
    case QAccessible::Chart:
    case QAccessible::Slider:
      return true;
    default:
      return false;
  }
}

// "role name" of every visible control below `node`, "role <no name>" for
// one without a name.
void Collect(QAccessibleInterface* node, QStringList& seen, int depth = 0) {
  // Qt may give a null interface for a widget or a child; the depth limit ends the descent in a
  // very deep tree.
  if (!node || depth > 30) return;
  if (IsControl(node->role()) && !node->state().invisible) {
    const QString name = node->text(QAccessible::Name);
    // The role is written in hex and a blank separates it from the name: a push button "OK" gives
    // "2b OK". The tests below rely on that blank when they search for the start of a name.
    seen.append(QString::number(node->role(), 16) + " " + (name.isEmpty() ? QStringLiteral("<no name>") : name));
  }
  // The children are visited even when the node itself is no control or is invisible, since
  // containers are not listed but hold the controls.
  for (int i = 0; i < node->childCount(); ++i) Collect(node->child(i), seen, depth + 1);
}

QStringList Controls(QWidget* window) {
  QStringList seen;
  Collect(QAccessible::queryAccessibleInterface(window), seen);
  return seen;
}

// The control must exist and have an accessible interface, as the result is used without a check.
QString NameOf(QWidget* control) { return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name); }

TEST(AccessibleNames, EveryControlOfEveryWindowAndBoxHasOne) {
  struct Case {
    const char* reason;
    std::function<void()> open;
  };
  // Each entry blocks in its window until the window is closed, and several windows are
  // temporaries that are gone when the entry returns. Their names can therefore be read only from
  // inside the answerer.
  const Case cases[] = {
      {"instructions", [] { TRegelnBox().exec(); }},
      {"about window", [] { TInfoBox().exec(); }},
      {"author window", [] { TAutor().exec(); }},
      {"close question", [] { ShowMessageBox(nullptr, BoxKind::kConfirmation, "Frage?", kButtonJa | kButtonNein); }},
      {"plain message", [] { ShowPlainMessage(nullptr, "ABC\rDEF"); }},
      {"input box",
       [] {
         QString text;
         (void)InputQuery(nullptr, "Zufallsalfabet", "Gib die Startzahl ein", text);
       }},
      {"analysis window, its result page",
       [] {
         AnalyseInput input;
         input.text = std::string(testing::kSamplePlainText);
         input.pair = StandardPair();
         TAnalyse(std::move(input)).exec();
       }},
      {"open dialog", [] { (void)FileDialog(FileDialog::Kind::Open).execute(nullptr); }},
      {"save dialog", [] { (void)FileDialog(FileDialog::Kind::Save).execute(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    QStringList seen;
    // One answerer form serves windows with different titles, so none is given. Returning false
    // means "not yet" and leaves the window open; true is returned only after the names are read
    // and the window is closed.
    ModalAnswer look(QString(), [&](QDialog* window) {
      if (!QTest::qWaitForWindowExposed(window)) return false;
      // The analysis window fills its pages once its first analysis ends.
      if (auto* analysis = qobject_cast<TAnalyse*>(window); analysis && analysis->busy()) return false;
      // The names are read before reject(), which ends exec() and with it the window's life.
      seen = Controls(window);
      window->reject();
      return true;
    });
    c.open();
    ASSERT_TRUE(look.answered());
    // An empty list would pass the next check without a single control having been looked at.
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_TRUE(seen.filter(QStringLiteral("<no name>")).isEmpty()) << seen.join(QStringLiteral("; ")).toStdString();
  }
}

using AccessibleMainWindow = MainWindowTest;

TEST_F(AccessibleMainWindow, FieldsAreNamedByTheLabelsAboveThemAndFollowTheDirection) {
  const QStringList seen = Controls(window_.get());
  EXPECT_TRUE(seen.filter(QStringLiteral("<no name>")).isEmpty()) << seen.join(QStringLiteral("; ")).toStdString();
  EXPECT_EQ(NameOf(Field("SchluesselWort")), QStringLiteral("Schlüsselwort"));
  EXPECT_EQ(NameOf(Field("Eingabe")), QStringLiteral("Original"));
  EXPECT_EQ(NameOf(Field("Ausgabe")), QStringLiteral("verschlüsselte Datei"));
  // The output field is asked for its name again after each change of direction. Switching back as
  // well shows that the name follows the direction both ways and does not merely change once.
  Trigger("entschluesseln");
  EXPECT_EQ(NameOf(Field("Ausgabe")), QStringLiteral("entschlüsselte Datei"));
  Trigger("Verschluesseln");
  EXPECT_EQ(NameOf(Field("Ausgabe")), QStringLiteral("verschlüsselte Datei"));
}

TEST(AccessibleBoxes, SayTheirKindTextAndButtons) {
  ModalAnswer look(QStringLiteral("Warnung"), [](QDialog* box) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(box);
    EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("Warnung"));
    EXPECT_EQ(node->text(QAccessible::Description), QStringLiteral("Die Datei wurde nicht gespeichert!"));
    const QStringList seen = Controls(box);
    // The leading blank ties the match to the start of a name. The box itself is also called
    // "Warnung", but a dialog is not among the listed roles, so the single match has to be a
    // control within it.
    EXPECT_TRUE(seen.filter(QStringLiteral(" Warnung")).size() == 1) << "the icon names the kind";
    EXPECT_TRUE(seen.filter(QStringLiteral(" OK")).size() == 1) << seen.join(QStringLiteral("; ")).toStdString();
    // Closes the box so that ShowMessageBox returns; everything about the box has to be checked
    // before this.
    box->reject();
    return true;
  });
  ShowMessageBox(nullptr, BoxKind::kWarning, QStringLiteral("Die Datei wurde nicht gespeichert!"), kButtonOk);
  // The expectations above run only if the box opens, so this one fails the test when it does not.
  EXPECT_TRUE(look.answered());
}

}  // namespace
}  // namespace tessaplex
