// SPDX-License-Identifier: GPL-3.0-or-later
// The error box: the closing-period rule and the command wrapper that ends
// a failing command and shows its message.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <functional>
#include <new>
#include <stdexcept>
#include <system_error>

#include "engine/error.h"
#include "engine/messages.h"
#include "modal_answer.h"
#include "toolkit/app_title.h"
#include "toolkit/error_box.h"

namespace tessaplex {
namespace {

using testing::ModalAnswer;

// The rule looks at the last byte alone and compares it with '.', 2E. "Zeile 5" ends in 35, which
// is above, and gains a period; "a-" ends in 2D and stays as it is. An empty message has no last
// byte and stays empty.
TEST(ClosingPeriod, AddedOnlyAfterACharacterAboveThePeriod) {
  const struct {
    std::string message;
    std::string shown;
    const char* why;
  } cases[] = {
      {"", "", "an empty message stays empty"},
      {"Stream-Schreibfehler", "Stream-Schreibfehler.", "a letter is above '.'"},
      {"Fertig.", "Fertig.", "'.' itself is not above '.'"},
      {"Keine Daten!", "Keine Daten!", "'!' is below '.'"},
      {"'x' ist kein gültiger Integerwert", "'x' ist kein gültiger Integerwert.", "ends with a letter"},
      {"Wert 'x'", "Wert 'x'", "a quote is below '.'"},
      {"Zeile 5", "Zeile 5.", "digits are above '.'"},
      {"Wirklich?", "Wirklich?.", "'?' is above '.'"},
      {"a-", "a-", "'-' is just below '.'"},
      {"a/", "a/.", "'/' is just above '.'"},
      {"Ende ", "Ende ", "a blank is below '.'"},
      {"Gr\xFC", "Gr\xFC.", "bytes above 7F count as above '.', not as negative"},
  };
  for (const auto& c : cases) EXPECT_EQ(messages::WithClosingPeriod(c.message), c.shown) << c.why;
}

TEST(RunWithErrorBox, AnErrorEndsTheCommandKeepsWhatItChangedAndIsShown) {
  int changed = 0;
  bool ran_past_the_error = false;
  // The answerer has to exist before the command runs: the call below stays in the modal box until
  // OK is pressed.
  ModalAnswer answer(ApplicationTitle(), ModalAnswer::Press("OK"));
  RunWithErrorBox([&] {
    changed = 1;
    // The message is in Windows-1252, where F6 is "ö". The literal is split because a hex escape
    // takes in every hex digit after it, and the "ff" of "ffnet" would become part of the number.
    throw Error(
        "Datei /tmp/x.txt kann nicht ge\xF6"
        "ffnet werden");
    ran_past_the_error = true;
  });
  ASSERT_TRUE(answer.answered());
  // The expected literal is UTF-8, so a match shows both the conversion of F6 to "ö" and the
  // period added after the final "n".
  EXPECT_EQ(answer.text(), "Datei /tmp/x.txt kann nicht geöffnet werden.");
  EXPECT_EQ(answer.buttons(), QStringList({"OK"}));
  EXPECT_EQ(changed, 1);
  EXPECT_FALSE(ran_past_the_error);
}

TEST(RunWithErrorBox, ShowsTheErrorIconAndReactivatesTheWindowThatWasActive) {
  QWidget window;
  window.show();
  window.activateWindow();
  // The window system activates a window in its own time. Without this wait the last check could
  // pass or fail regardless of what the box did.
  ASSERT_TRUE(testing::WaitUntil([&] { return QApplication::activeWindow() == &window; }));
  bool window_blocked = false;
  QImage icon;
  ModalAnswer answer(ApplicationTitle(), [&](QDialog* dialog) {
    // Modality and icon are read before OK is pressed, while the dialog still exists.
    window_blocked = QApplication::activeModalWidget() == dialog;
    icon = dialog->findChild<QLabel*>(QStringLiteral("icon"))->pixmap().toImage();
    return ModalAnswer::Press("OK")(dialog);
  });
  RunWithErrorBox([] { throw NotAnInteger("'abc' ist kein g\xFCltiger Integerwert"); });
  EXPECT_EQ(answer.text(), "'abc' ist kein gültiger Integerwert.");
  EXPECT_TRUE(window_blocked);
  // Images compare by their pixels, so the expected icon is rendered at 32 by 32 as well.
  EXPECT_EQ(icon, QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32).toImage());
  EXPECT_TRUE(testing::WaitUntil([&] { return QApplication::activeWindow() == &window; }));
}

TEST(RunWithErrorBox, EveryFailureIsShownInGermanInsteadOfEndingTheProgram) {
  // With no std::exception base there is no what() to show, so the box has just the general text.
  struct NoStandardType {};
  const struct {
    std::function<void()> command;
    const char* shown;
    const char* why;
  } cases[] = {
      {[] {
         throw Error(
             "Text \xFC"
             "berschreitet Memo-Kapazit\xE4t");
       },
       "Text überschreitet Memo-Kapazität.", "the program's own error: its message, from Windows-1252"},
      {[] { throw std::bad_alloc(); }, "Zu wenig Arbeitsspeicher.", "out of memory"},
      {[] { throw std::invalid_argument("bad"); }, "Interner Fehler: bad.", "any other standard exception"},
      {[] { throw std::system_error(std::make_error_code(std::errc::io_error), "lesen"); },
       "Interner Fehler: lesen: Input/output error.", "a system error, with the system's text"},
      {[] { throw NoStandardType(); }, "Interner Fehler.", "something of no standard type"},
      {[] { throw 42; }, "Interner Fehler.", "not even a class"},
  };
  for (const auto& c : cases) {
    // A new answerer for each row, so that answered() and text() speak of this row's box and not
    // of an earlier one.
    ModalAnswer answer(ApplicationTitle(), ModalAnswer::Press("OK"));
    RunWithErrorBox(c.command);
    ASSERT_TRUE(answer.answered()) << c.why;
    EXPECT_EQ(answer.text(), QString::fromUtf8(c.shown)) << c.why;
  }
}

TEST(RunWithErrorBox, ACommandWithoutErrorShowsNothing) {
  // No box is expected, yet an answerer stands ready: a box that did open would be recorded as
  // answered.
  ModalAnswer answer(QString(), ModalAnswer::Press("OK"));
  bool ran = false;
  RunWithErrorBox([&] { ran = true; });
  // Gives events posted during the command their turn, so that a box opened late is noticed too.
  QApplication::processEvents();
  EXPECT_TRUE(ran);
  EXPECT_FALSE(answer.answered());
}

}  // namespace
}  // namespace tessaplex
