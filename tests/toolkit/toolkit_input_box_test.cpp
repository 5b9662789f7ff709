// SPDX-License-Identifier: GPL-3.0-or-later
// The input box: what it starts with, what it takes and what it returns.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "modal_answer.h"
#include "toolkit/input_box.h"

namespace tessaplex {
namespace {

using testing::ModalAnswer;

// The last argument is both the starting text and the result. Selection and focus are read before
// OK is pressed, so they are the state in which the user finds the box: typing at once replaces
// "-815".
TEST(InputBox, StartsWithTheTextAllSelectedAndFocused) {
  QString selected;
  bool edit_focused = false;
  ModalAnswer answer("Zufallsalfabet", [&](QDialog* dialog) {
    auto* edit = dialog->findChild<QLineEdit*>();
    selected = edit->selectedText();
    edit_focused = dialog->focusWidget() == edit;
    // Press() only makes the action; the second pair of parentheses runs it on this dialog, and
    // its result is passed on as the result of the whole answer.
    return ModalAnswer::Press("OK")(dialog);
  });
  QString text = "-815";
  EXPECT_TRUE(InputQuery(nullptr, "Zufallsalfabet", "Gib die Startzahl ein", text));
  EXPECT_EQ(answer.text(), "Gib die Startzahl ein");
  EXPECT_EQ(answer.buttons(), QStringList({"OK", "Abbrechen"}));
  EXPECT_EQ(selected, "-815");
  EXPECT_TRUE(edit_focused);
  EXPECT_EQ(text, "-815");
}

// Each half has its own scope, so the first answerer is gone before the second waits for a box
// with the same title.
TEST(InputBox, ReturnsTheTextExactlyAsTypedOnOkAndEnter) {
  {
    ModalAnswer answer("Länge", ModalAnswer::Type("  12 x", "OK"));
    QString text = "100";
    EXPECT_TRUE(InputQuery(nullptr, "Länge", "Gib die Länge ein", text));
    EXPECT_EQ(text, "  12 x");  // blanks kept: the caller decides what is valid
  }
  {
    ModalAnswer answer("Länge", [](QDialog* dialog) {
      dialog->findChild<QLineEdit*>()->setText("7");
      return ModalAnswer::Key(Qt::Key_Return)(dialog);
    });
    QString text = "100";
    EXPECT_TRUE(InputQuery(nullptr, "Länge", "Gib die Länge ein", text));
    EXPECT_EQ(text, "7");
  }
}

// Enter depends on where the focus is. In the edit field or on OK it accepts, and "100" becomes
// "7"; on "Abbrechen" it cancels, and the caller keeps "100" although the field already held "7".
TEST(InputBox, EnterPressesTheFocusedButton) {
  const struct {
    const char* focus;  // nullptr: the edit field keeps it
    bool accepted;
  } cases[] = {{nullptr, true}, {"OK", true}, {"Abbrechen", false}};
  for (const auto& c : cases) {
    ModalAnswer answer("Länge", [&c](QDialog* dialog) {
      dialog->findChild<QLineEdit*>()->setText("7");
      if (c.focus) {
        for (auto* button : dialog->findChildren<QPushButton*>()) {
          if (button->text() == c.focus) button->setFocus(Qt::TabFocusReason);  // as Tab would
        }
      }
      return ModalAnswer::Key(Qt::Key_Return)(dialog);
    });
    QString text = "100";
    EXPECT_EQ(InputQuery(nullptr, "Länge", "Gib die Länge ein", text), c.accepted) << (c.focus ? c.focus : "edit");
    EXPECT_EQ(text, c.accepted ? "7" : "100") << (c.focus ? c.focus : "edit");
  }
}

TEST(InputBox, EveryWayOfCancellingKeepsTheCallersText) {
  const std::pair<const char*, std::function<bool(QDialog*)>> cases[] = {
      {"Abbrechen", ModalAnswer::Type("999", "Abbrechen")},
      {"Escape",
       [](QDialog* dialog) {
         // The field is changed first, so that an unchanged "100" afterwards proves the edit was
         // dropped.
         dialog->findChild<QLineEdit*>()->setText("999");
         return ModalAnswer::Key(Qt::Key_Escape)(dialog);
       }},
      {"close button", ModalAnswer::CloseWindow()},
  };
  for (const auto& [why, act] : cases) {
    ModalAnswer answer("Länge", act);
    QString text = "100";
    EXPECT_FALSE(InputQuery(nullptr, "Länge", "Gib die Länge ein", text)) << why;
    EXPECT_EQ(text, "100") << why;
    // Tells a box that was cancelled from one that never opened.
    EXPECT_TRUE(answer.answered()) << why;
  }
}

TEST(InputBox, TakesAtMost255Characters) {
  ModalAnswer answer("Länge", [](QDialog* dialog) {
    auto* edit = dialog->findChild<QLineEdit*>();
    // The insertion replaces the selection, which makes room for the full limit. With "100" left
    // in place only 252 of the sevens would fit, and the comparison with 255 would fail.
    edit->selectAll();
    edit->insert(QString(300, QLatin1Char('7')));  // as typed or pasted
    return ModalAnswer::Press("OK")(dialog);
  });
  QString text = "100";
  ASSERT_TRUE(InputQuery(nullptr, "Länge", "Gib die Länge ein", text));
  EXPECT_EQ(text, QString(255, QLatin1Char('7')));
}

}  // namespace
}  // namespace tessaplex
