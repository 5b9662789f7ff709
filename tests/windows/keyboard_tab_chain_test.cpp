// SPDX-License-Identifier: GPL-3.0-or-later
// The windows and boxes used by keyboard alone: Tab walks their controls in
// the order they stand on screen and comes back round to the first, and
// the control that has the focus shows it. Under the offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "analyse_sample.h"
#include "engine/alphabet.h"
#include "modal_answer.h"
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

// How a focused control is told apart: a button by its text without "&",
// any other control by its object name (a line edit without one as
// "edit"); "" when nothing of the window has the focus.
QString FocusName(QWidget* window) {
  QWidget* focus = window->focusWidget();
  if (!focus || !focus->hasFocus()) return {};
  if (auto* button = qobject_cast<QAbstractButton*>(focus)) return button->text().remove(QLatin1Char('&'));
  if (qobject_cast<QLineEdit*>(focus) && focus->objectName().isEmpty()) return QStringLiteral("edit");
  return focus->objectName();
}

// The controls that the focus visits from where the window puts it: the
// first, then one per press of Tab, `presses` times.
QStringList WalkTabChain(QWidget* window, int presses) {
  QStringList seen{FocusName(window)};
  for (int i = 0; i < presses; ++i) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, Qt::Key_Tab);
    seen.append(FocusName(window));
  }
  return seen;
}

// Shows `window` as the active window and walks its tab chain.
QStringList WalkShown(QWidget* window, int presses) {
  window->show();
  window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  return WalkTabChain(window, presses);
}

TEST(TabChain, WindowsVisitTheirControlsInScreenOrderAndWrapAround) {
  struct Case {
    const char* reason;
    std::function<std::unique_ptr<QWidget>()> make;
    QStringList expected;
  };
  const Case cases[] = {
      {"main window: the focus starts in the input, goes to the output beside it, then to the key above "
       "both and round again",
       [] { return std::make_unique<TMorvel>(); },
       {"Eingabe", "Ausgabe", "SchluesselWort", "Eingabe"}},
      {"instructions: the one text is the only stop; Tab stays in it",
       [] { return std::make_unique<TRegelnBox>(); },
       {"MemoTip", "MemoTip"}},
      {"about window: labels only, no stops; Tab moves nothing", [] { return std::make_unique<TInfoBox>(); }, {"", ""}},
      {"author window: a picture only, no stops", [] { return std::make_unique<TAutor>(); }, {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    std::unique_ptr<QWidget> window = c.make();
    EXPECT_EQ(WalkShown(window.get(), static_cast<int>(c.expected.size()) - 1), c.expected);
  }
}

TEST(TabChain, BoxesGoFromTheirFieldOrFirstButtonLeftToRight) {
  struct Case {
    const char* reason;
    std::function<void()> open;
    QStringList expected;
  };
  const Case cases[] = {
      {"close question: Ja has the focus, Tab goes to Nein and back",
       [] { ShowMessageBox(nullptr, BoxKind::kConfirmation, QStringLiteral("Frage?"), kButtonJa | kButtonNein); },
       {"Ja", "Nein", "Ja"}},
      {"message with OK alone: Tab stays on OK",
       [] { ShowMessageBox(nullptr, BoxKind::kInformation, QStringLiteral("Hinweis."), kButtonOk); },
       {"OK", "OK"}},
      {"input box: the field first, then OK and Abbrechen beside each other",
       [] {
         QString text = QStringLiteral("1");
         (void)InputQuery(nullptr, QStringLiteral("Eingabe"), QStringLiteral("Zahl?"), text);
       },
       {"edit", "OK", "Abbrechen", "edit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    QStringList seen;
    ModalAnswer walk(QString(), [&](QDialog* box) {
      if (!QTest::qWaitForWindowActive(box)) return false;
      seen = WalkTabChain(box, static_cast<int>(c.expected.size()) - 1);
      box->reject();
      return true;
    });
    c.open();
    EXPECT_TRUE(walk.answered());
    EXPECT_EQ(seen, c.expected);
  }
}

TEST(TabChain, AnalysisWindowGoesTopToBottomThroughTheShownPage) {
  AnalyseInput input;
  input.text = std::string(testing::kSamplePlainText);
  input.pair = StandardPair();
  TAnalyse window(std::move(input));
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ASSERT_TRUE(testing::WaitUntil([&] { return !window.busy(); }, 60000));
  auto* pages = window.findChild<QTabWidget*>(QStringLiteral("Abschnitte"));
  ASSERT_NE(pages, nullptr);

  // The head, then the page under its tab, then the preview and the buttons
  // (Abbrechen only while a job runs), and round to the head again.
  const QStringList head{"Sprache", "Schluessellaenge", "qt_tabwidget_tabbar"};
  const QStringList foot{"Vorschau", "Übernehmen", "Schließen", "Sprache"};
  struct Case {
    const char* page;
    QStringList controls;
  };
  const Case cases[] = {
      {"SeiteFriedman", {"FriedmanDiagramm"}},
      {"SeiteKasiski", {"KasiskiTabelle", "KasiskiDiagramm"}},
      // The suggestion buttons between strip and chart are left out: their
      // letters depend on the text.
      {"SeiteSpalten", {"SchluesselLeiste", "SpaltenDiagramm"}},
      {"SeiteErgebnis", {"Schluesselliste"}},
      // The start number search is off for a standard alphabet, so its three
      // controls take no focus.
      {"SeiteSuche", {"Zustaende", "Generierten Schlüssel suchen"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    pages->setCurrentWidget(pages->findChild<QWidget*>(QString::fromLatin1(c.page)));
    window.findChild<QWidget*>(QStringLiteral("Sprache"))->setFocus(Qt::TabFocusReason);
    const QStringList expected = head + c.controls + foot;
    QStringList seen;
    for (const QString& name : WalkTabChain(&window, 40)) {
      if (name.size() > 1) seen.append(name);  // no single-letter suggestion
      if (seen.size() == expected.size()) break;
    }
    EXPECT_EQ(seen.join(", ").toStdString(), expected.join(", ").toStdString());
  }
  // Escape closes the window from wherever the focus is.
  QTest::keyClick(window.focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(testing::WaitUntil([&] { return !window.isVisible(); }));
}

}  // namespace
}  // namespace tessaplex
