// SPDX-License-Identifier: GPL-3.0-or-later
// A field filled in pieces holds what the same text set in one step gives.

#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "toolkit/field_text.h"
#include "toolkit/stepwise_fill.h"
#include "toolkit/wrapping_field.h"

namespace tessaplex {
namespace {

std::string Line(std::size_t length, char first) {
  std::string line(length, first);
  for (std::size_t i = 0; i < length; ++i) line[i] = static_cast<char>(first + i % 7);
  return line;
}

std::string Lines(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += "ZEILE " + std::to_string(i) + "\r\n";
  return text;
}

TEST(StepwiseFill, GivesTheTextAndParagraphsOfASetInOneStep) {
  const struct {
    bool wraps;
    std::string text;
    int paragraphs;  // as SetFieldText makes them
    const char* why;
  } cases[] = {
      {true, Line(3'000'000, 'A') + "\r\n", 3001, "a generated key: soft rows over many pieces, then its break"},
      {true, "AB\r\n" + Line(1'500'000, 'K') + "\r\n\r\n" + Line(1'500'000, 'a'), 3002,
       "long lines between short ones, without a final break"},
      {false, Lines(160'000), 160'001, "short lines in a field that does not wrap"},
  };
  for (const auto& c : cases) {
    WrappingField field;
    field.resize(593, 89);
    if (!c.wraps) field.setLineWrapMode(QPlainTextEdit::NoWrap);
    SetFieldText(field, std::string_view("OLD\r\nTEXT"));  // replaced, not added to
    ASSERT_GT(c.text.size(), kOneStepFill) << c.why;
    StepwiseFill fill(QStringLiteral("test"), nullptr);
    ASSERT_TRUE(fill.Run(field, c.text)) << c.why;
    EXPECT_EQ(FieldText(field), c.text) << c.why;
    EXPECT_EQ(FieldTextSize(field), c.text.size()) << c.why;
    EXPECT_EQ(field.document()->blockCount(), c.paragraphs) << c.why;
    if (c.wraps) {
      EXPECT_EQ(field.wordWrapMode(), QTextOption::WrapAnywhere) << c.why;
    }
  }
}

TEST(StepwiseFill, ACancelledFillLeavesTheOldText) {
  WrappingField field;
  SetFieldText(field, std::string_view("OLD\r\nTEXT"));
  StepwiseFill fill(QStringLiteral("test"), nullptr);
  fill.Cancel();
  EXPECT_FALSE(fill.Run(field, Line(3'000'000, 'A')));
  EXPECT_EQ(FieldText(field), "OLD\r\nTEXT");
  EXPECT_EQ(field.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere) << "the old text's wrap mode";
}

}  // namespace
}  // namespace tessaplex
