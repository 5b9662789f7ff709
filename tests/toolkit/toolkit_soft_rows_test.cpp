// SPDX-License-Identifier: GPL-3.0-or-later
// A very long line in a wrapping field is held as soft rows; the field's
// text, its saved bytes and its edits are those of the one line.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTextBlock>
#include <functional>
#include <string>

#include "toolkit/field_text.h"
#include "toolkit/soft_rows.h"
#include "toolkit/wrapping_field.h"

namespace tessaplex {
namespace {

// A line of capitals in which every run of a few characters differs, so
// that a character removed or added at the wrong place shows.
std::string LongLine(std::size_t length) {
  std::string line(length, 'A');
  std::uint32_t state = 4711;
  for (char& c : line) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>('A' + (state >> 16) % 26);
  }
  return line;
}

class SoftRows : public ::testing::Test {
 protected:
  void SetUp() override {
    field_.resize(593, 89);  // the key field's size
    field_.show();
  }

  // The field's position of the line's character `column` (the one after
  // a row edge when `column` is at an edge).
  static int At(std::size_t column) { return static_cast<int>(column + column / kSoftRowLength); }
  // The field's position at the end of the row before the edge at `column`.
  static int EndOfRowBefore(std::size_t column) { return At(column) - 1; }

  void Place(int position, int anchor = -1) {
    QTextCursor cursor = field_.textCursor();
    cursor.setPosition(anchor < 0 ? position : anchor);
    if (anchor >= 0) cursor.setPosition(position, QTextCursor::KeepAnchor);
    field_.setTextCursor(cursor);
  }
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&field_, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&field_, &release);
  }

  WrappingField field_;
};

TEST_F(SoftRows, FieldTextAndSizeAreTheBytesSet) {
  const std::string line = LongLine(250'000);
  const struct {
    std::string text;
    int blocks;
    const char* why;
  } cases[] = {
      {line + "\r\n", 251, "a generated key: one line and its break, in rows"},
      {"AB\r\n" + line + "\r\n\r\nC", 253, "short lines keep their breaks around a long one without a final break"},
      {line.substr(0, 200'000), 200, "a line of whole rows ends without an empty row"},
      {line.substr(0, kLongestWholeLine) + "\r\n", 2, "a line at the limit stays one paragraph"},
  };
  for (const auto& c : cases) {
    SetFieldText(field_, c.text);
    EXPECT_EQ(field_.document()->blockCount(), c.blocks) << c.why;
    EXPECT_EQ(FieldText(field_), c.text) << c.why;
    EXPECT_EQ(FieldTextSize(field_), c.text.size()) << c.why;
  }
}

TEST_F(SoftRows, EditsAtARowEdgeAreThoseOfOneLine) {
  const std::string line = LongLine(250'000);
  auto with = [&line](std::size_t at, std::size_t remove, const std::string& insert) {
    return std::string(line).replace(at, remove, insert) + "\r\n";
  };
  const struct {
    std::function<void()> edit;
    std::string expected;
    const char* why;
  } cases[] = {
      {[&] { Place(At(1000)), Press(Qt::Key_Backspace); }, with(999, 1, ""),
       "Backspace after an edge removes the character before it"},
      {[&] { Place(EndOfRowBefore(1000)), Press(Qt::Key_Delete); }, with(1000, 1, ""),
       "Delete before an edge removes the character after it"},
      {[&] { Place(EndOfRowBefore(1000)), Press(Qt::Key_Right), Press(Qt::Key_Backspace); }, with(1000, 1, ""),
       "Right steps over an edge as over no character"},
      {[&] { Place(At(1000)), Press(Qt::Key_Left), Press(Qt::Key_Delete); }, with(999, 1, ""),
       "Left steps over an edge as over no character"},
      {[&] {
         Place(At(999)), Press(Qt::Key_Right, Qt::ShiftModifier), Press(Qt::Key_Right, Qt::ShiftModifier),
             Press(Qt::Key_X, Qt::NoModifier, "x");
       },
       with(999, 2, "x"), "Shift+Right selects one character on each side of an edge"},
      {[&] { Place(At(1000)), Press(Qt::Key_X, Qt::NoModifier, "x"); }, with(1000, 0, "x"),
       "a character typed at an edge joins the line"},
      {[&] { Place(At(1500)), Press(Qt::Key_Return); }, with(1500, 0, "\r\n"),
       "Enter inside a row is a line break, and the rows after it stay soft"},
      {[&] { Place(At(1000)), Press(Qt::Key_Return); }, with(1000, 0, "\r\n"), "Enter right after an edge"},
      {[&] { Place(At(2010), At(990)), Press(Qt::Key_Delete); }, with(990, 1020, ""),
       "a selection over two edges deleted"},
      {[&] { Place(At(2010), At(990)), Press(Qt::Key_X, Qt::NoModifier, "x"); }, with(990, 1020, "x"),
       "a selection over two edges typed over"},
      {[&] { QApplication::clipboard()->setText("a\nb"), Place(At(1500)), field_.paste(); }, with(1500, 0, "a\r\nb"),
       "a pasted break inside a row is a line break"},
      {[&] { Place(At(1000)), Press(Qt::Key_Backspace), Press(Qt::Key_Z, Qt::ControlModifier); }, with(0, 0, ""),
       "undo after Backspace at an edge gives the line back"},
      {[&] { Place(At(1500)), Press(Qt::Key_Return), Press(Qt::Key_Z, Qt::ControlModifier); }, with(0, 0, ""),
       "undo of a typed break gives the soft rows back"},
  };
  for (const auto& c : cases) {
    SetFieldText(field_, line + "\r\n");
    c.edit();
    EXPECT_EQ(FieldText(field_), c.expected) << c.why;
    EXPECT_EQ(FieldTextSize(field_), c.expected.size()) << c.why;
  }
}

TEST_F(SoftRows, CopyAcrossAnEdgeHasNoBreak) {
  const std::string line = LongLine(250'000);
  SetFieldText(field_, line + "\r\n");
  Place(At(1010), At(990));
  field_.copy();
  EXPECT_EQ(QApplication::clipboard()->text(), FromCp1252(line.substr(990, 20)));
  // Cut and pasted back at the same place gives the same line.
  field_.cut();
  field_.paste();
  EXPECT_EQ(FieldText(field_), line + "\r\n");
}

}  // namespace
}  // namespace tessaplex
