// SPDX-License-Identifier: GPL-3.0-or-later
// The message boxes, the plain message and the unowned box, driven as the
// user drives them: the test answers the open box and checks what it
// showed and what the caller got back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "modal_answer.h"
#include "toolkit/app_title.h"
#include "toolkit/message_box.h"

namespace tessaplex {
namespace {

using testing::ModalAnswer;

// What an open box looked like.
struct Seen {
  QStringList buttons;  // left to right, without "&"
  QString default_button;
  QString focused_button;
  QImage icon;  // null without icon
};

// An act that records the box, then hands it to `then`.
std::function<bool(QDialog*)> Record(Seen& seen, std::function<bool(QDialog*)> then) {
  // The recorder keeps a reference to `seen`, which must therefore outlive the ModalAnswer holding
  // it, but its own copy of `then`. Recording comes first because `then` usually closes the box.
  return [&seen, then](QDialog* dialog) {
    for (auto* b : dialog->findChildren<QPushButton*>()) {
      QString text = b->text().remove(QLatin1Char('&'));
      if (b->isDefault()) seen.default_button = text;
      // Default and focused button are recorded separately, as a dialog can have its focus on a
      // button other than the default one.
      if (dialog->focusWidget() == b) seen.focused_button = text;
    }
    if (auto* icon = dialog->findChild<QLabel*>(QStringLiteral("icon"))) seen.icon = icon->pixmap().toImage();
    return then(dialog);
  };
}

// The icon is drawn from the running style at 32 by 32, so it can be compared pixel by pixel with
// the one in the box, whatever the platform's style.
QImage StandardIcon(QStyle::StandardPixmap which) {
  return QApplication::style()->standardIcon(which).pixmap(32, 32).toImage();
}

struct KindCase {
  BoxKind kind;
  QString caption;
  QStyle::StandardPixmap icon;
};

// Each KindCase runs as a test of its own, so a wrong caption or icon is reported for its kind
// alone.
class MessageBoxKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(MessageBoxKinds, CaptionIconAndJaNeinButtons) {
  const KindCase& c = GetParam();
  Seen seen;
  // The answer is set up before the box opens, because ShowMessageBox returns only with a result
  // and nothing after the call could press a button. The caption tells ModalAnswer which box to
  // answer.
  ModalAnswer answer(c.caption, Record(seen, ModalAnswer::Press("Nein")));
  EXPECT_EQ(ShowMessageBox(nullptr, c.kind, QStringLiteral("Text"), kButtonJa | kButtonNein), BoxResult::kNein);
  ASSERT_TRUE(answer.answered());
  EXPECT_EQ(answer.text(), "Text");
  EXPECT_EQ(answer.buttons(), QStringList({"Ja", "Nein"}));
  EXPECT_EQ(seen.default_button, "Ja");
  EXPECT_EQ(seen.focused_button, "Ja");
  EXPECT_EQ(seen.icon, StandardIcon(c.icon));
}

INSTANTIATE_TEST_SUITE_P(
    AllKinds, MessageBoxKinds,
    ::testing::Values(KindCase{BoxKind::kWarning, "Warnung", QStyle::SP_MessageBoxWarning},
                      KindCase{BoxKind::kError, "Fehler", QStyle::SP_MessageBoxCritical},
                      KindCase{BoxKind::kInformation, "Information", QStyle::SP_MessageBoxInformation},
                      KindCase{BoxKind::kConfirmation, "Bestätigung", QStyle::SP_MessageBoxQuestion}));

TEST(MessageBox, ButtonsStandInTheFixedOrderAndEnterPressesTheFocusedOne) {
  Seen seen;
  // Record notes the focus before this act moves it, so `focused_button` still says "Ja" although
  // Return then presses Nein and the result is kNein.
  ModalAnswer answer("Information", Record(seen, [](QDialog* dialog) {
                       for (auto* b : dialog->findChildren<QPushButton*>()) {
                         if (b->text() == "&Nein") b->setFocus();  // as Tab would
                       }
                       return ModalAnswer::Key(Qt::Key_Return)(dialog);
                     }));
  // The flags are given in the reverse of the expected order, which shows that the box and not the
  // caller decides where buttons stand.
  EXPECT_EQ(ShowMessageBox(nullptr, BoxKind::kInformation, "x", kButtonOk | kButtonNein | kButtonJa), BoxResult::kNein);
  EXPECT_EQ(answer.buttons(), QStringList({"Ja", "Nein", "OK"}));
  EXPECT_EQ(seen.focused_button, "Ja");  // the leftmost when the box opens
}

struct KeyCase {
  const char* why;
  unsigned buttons;
  std::function<bool(QDialog*)> act;
  BoxResult expected;
};

// Closing the window gives kCancel, a result no button in these cases has, so a caller can tell it
// from an answer. Escape differs: it presses Nein, or OK where there is no Nein.
TEST(MessageBox, KeysAndClosingGiveTheResultOfTheirButton) {
  const KeyCase cases[] = {
      {"Escape presses Nein when present", kButtonJa | kButtonNein, ModalAnswer::Key(Qt::Key_Escape), BoxResult::kNein},
      {"Escape presses OK without Nein", kButtonOk, ModalAnswer::Key(Qt::Key_Escape), BoxResult::kOk},
      {"Enter presses the focused leftmost button", kButtonJa | kButtonNein, ModalAnswer::Key(Qt::Key_Return),
       BoxResult::kJa},
      {"the close button is no button at all", kButtonJa | kButtonNein, ModalAnswer::CloseWindow(), BoxResult::kCancel},
      {"closing an OK box is not OK either", kButtonOk, ModalAnswer::CloseWindow(), BoxResult::kCancel},
  };
  for (const KeyCase& c : cases) {
    ModalAnswer answer("Warnung", c.act);
    EXPECT_EQ(ShowMessageBox(nullptr, BoxKind::kWarning, "x", c.buttons), c.expected) << c.why;
    EXPECT_TRUE(answer.answered()) << c.why;
  }
}

TEST(MessageBox, LongTextWrapsWithinHalfTheScreen) {
  int width = 0;
  ModalAnswer answer("Information", [&width](QDialog* dialog) {
    // The width is read while the box is open, as the label is laid out only then.
    width = dialog->findChild<QLabel*>(QStringLiteral("text"))->width();
    return ModalAnswer::Press("OK")(dialog);
  });
  // 2500 characters would be far wider than half the screen on one line, so the bound holds only
  // if the text wraps.
  ShowMessageBox(nullptr, BoxKind::kInformation, QString("Wort ").repeated(500), kButtonOk);
  // Without this check a width left at 0, because the act never ran, would pass the upper bound.
  EXPECT_GT(width, 0);
  EXPECT_LE(width, QGuiApplication::primaryScreen()->availableGeometry().width() / 2);
}

// Word wrap alone breaks at blanks, and these texts hold runs without any: the number has 25 times
// 10 plus 5 digits, 255 in all.
TEST(MessageBox, AWordWiderThanTheBoxIsBrokenSoTheWholeTextShows) {
  const struct {
    QString text;
    const char* why;
  } cases[] = {
      {"Datei /home/lehrerin/" + QString("unterricht_").repeated(9) + "geheim.txt kann nicht geöffnet werden.",
       "a long file name"},
      {"'" + QString("1234567890").repeated(25) + "12345' ist kein gültiger Integerwert.", "a 255-digit number"},
  };
  for (const auto& c : cases) {
    QRect box, text_area;
    QSize needed;
    ModalAnswer answer("Fehler", [&](QDialog* dialog) {
      auto* label = dialog->findChild<QLabel*>(QStringLiteral("text"));
      box = dialog->rect();
      text_area = label->geometry();
      // The minimum width shows the widest piece that cannot be broken, and heightForWidth the
      // height the whole text takes at the label's present width. If either exceeds the label's
      // area, part of the text is cut off.
      needed = QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()));
      return ModalAnswer::Press("OK")(dialog);
    });
    ShowMessageBox(nullptr, BoxKind::kError, c.text, kButtonOk);
    ASSERT_TRUE(answer.answered()) << c.why;
    EXPECT_EQ(answer.text(), c.text) << c.why;
    EXPECT_TRUE(box.contains(text_area)) << c.why;
    EXPECT_LE(needed.width(), text_area.width()) << c.why;
    EXPECT_LE(needed.height(), text_area.height()) << c.why;
  }
}

TEST(MessageBox, TheUnderlinedLetterAlonePressesItsButton) {
  // Keys, then the close button: a box that ignored them answers kCancel.
  const auto keys = [](std::initializer_list<int> list) {
    // An initializer_list does not own its elements, and its array is gone by the time the box
    // opens, so the keys are copied into a vector.
    const std::vector<int> pressed(list);
    return [pressed](QDialog* dialog) {
      for (int key : pressed) {
        // A key that presses a button closes the box, and no further key may go to a closed one.
        if (dialog->isVisible()) ModalAnswer::Key(key)(dialog);
      }
      if (dialog->isVisible()) dialog->close();
      return true;
    };
  };
  const KeyCase cases[] = {
      {"J presses Ja", kButtonJa | kButtonNein, keys({Qt::Key_J}), BoxResult::kJa},
      {"N presses Nein", kButtonJa | kButtonNein, keys({Qt::Key_N}), BoxResult::kNein},
      {"other letters press nothing", kButtonJa | kButtonNein, keys({Qt::Key_O, Qt::Key_A}), BoxResult::kCancel},
      {"OK has no letter", kButtonOk, keys({Qt::Key_O, Qt::Key_J}), BoxResult::kCancel},
  };
  for (const KeyCase& c : cases) {
    ModalAnswer answer("Bestätigung", c.act);
    EXPECT_EQ(ShowMessageBox(nullptr, BoxKind::kConfirmation, "x", c.buttons), c.expected) << c.why;
    EXPECT_TRUE(answer.answered()) << c.why;
  }
}

// Escape has to press the only button here, and the single CR in the text must arrive as a line
// break.
TEST(PlainMessage, TitleCaptionNoIconOnlyOkAndCarriageReturnBreaksTheLine) {
  Seen seen;
  ModalAnswer answer(ApplicationTitle(), Record(seen, ModalAnswer::Key(Qt::Key_Escape)));
  ShowPlainMessage(nullptr, "ABC\rCBA");
  ASSERT_TRUE(answer.answered());
  EXPECT_EQ(answer.text(), "ABC\nCBA");
  EXPECT_EQ(answer.buttons(), QStringList({"OK"}));
  EXPECT_TRUE(seen.icon.isNull());
  EXPECT_EQ(seen.default_button, "OK");
}

TEST(UnownedErrorBox, LeavesTheOtherWindowsUsableWhileItWaits) {
  QWidget other;
  other.show();
  // The three flags start with the values that would fail the checks below, so an act that never
  // ran cannot pass for a good result.
  bool other_enabled = false;
  bool was_modal = true;
  bool had_owner = true;
  Seen seen;
  ModalAnswer answer("Eingabefehler", Record(seen, [&](QDialog* dialog) {
                       // isEnabled alone is not enough: a modal dialog blocks input to other
                       // windows while they still report themselves enabled, so there must be no
                       // active modal widget either.
                       other_enabled = other.isEnabled() && !QApplication::activeModalWidget();
                       was_modal = dialog->isModal();
                       had_owner = dialog->parentWidget() != nullptr;
                       return ModalAnswer::Press("OK")(dialog);
                     }));
  ShowUnownedErrorBox("Eingabefehler", "Du hast kein Schlüsselwort eingegeben!");
  EXPECT_FALSE(answer.answered()) << "returns at once, without a loop of its own";
  // The box is answered only once events are processed, which the call itself does not wait for;
  // WaitUntil lets that happen. The flags and `seen` are captured by reference and must stay alive
  // until then.
  ASSERT_TRUE(testing::WaitUntil([&] { return answer.answered(); }));
  EXPECT_EQ(answer.text(), "Du hast kein Schlüsselwort eingegeben!");
  EXPECT_EQ(answer.buttons(), QStringList({"OK"}));
  EXPECT_EQ(seen.icon, StandardIcon(QStyle::SP_MessageBoxCritical));
  EXPECT_TRUE(other_enabled);
  EXPECT_FALSE(was_modal);
  EXPECT_FALSE(had_owner);
}

}  // namespace
}  // namespace tessaplex
