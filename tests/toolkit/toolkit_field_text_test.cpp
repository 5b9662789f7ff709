// SPDX-License-Identifier: GPL-3.0-or-later
// Field text: Windows-1252 bytes with CR LF breaks in and out of a
// QPlainTextEdit.

#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "toolkit/field_text.h"

namespace tessaplex {
namespace {

class FieldText : public ::testing::Test {
 protected:
  std::string RoundTrip(std::string_view text) {
    SetFieldText(field_, text);
    return tessaplex::FieldText(field_);
  }
  QPlainTextEdit field_;
};

TEST_F(FieldText, EveryByteAndCrLfSurviveTheField) {
  std::string all;
  for (int b = 1; b < 256; ++b) {
    if (b == '\r' || b == '\n') continue;  // only as CR LF, below
    all.push_back(static_cast<char>(b));
    if (b % 64 == 0) all += "\r\n";
  }
  all += "\r\n";
  EXPECT_EQ(RoundTrip(all), all);
}

TEST_F(FieldText, LineRulesAtTheEdges) {
  const struct {
    std::string in;
    std::string out;
    const char* why;
  } cases[] = {
      {"", "", "an empty field"},
      {"\r\n", "\r\n", "one empty line, not an empty field"},
      {"A", "A", "no break is added"},
      {"A\r\n\r\nB\r\n", "A\r\n\r\nB\r\n", "an empty line between"},
      {"A\rB\nC", "A\r\nB\r\nC", "a field cannot hold a lone CR or LF: each is a break"},
      {"\xA0 \xA0", "\xA0 \xA0", "a no-break space stays A0, not a blank"},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundTrip(c.in), c.out) << c.why;
}

TEST_F(FieldText, TypedTextIsReadInTheCodePage) {
  field_.clear();
  // Euro and the curly quotes have Windows-1252 forms; the check mark and
  // the emoji (a surrogate pair) do not.
  field_.insertPlainText(QString::fromUtf8("€ „x“ ✓😀 ß"));
  field_.insertPlainText(QString(QChar(0x2028)) + QStringLiteral("z"));  // Shift+Enter
  EXPECT_EQ(tessaplex::FieldText(field_), "\x80 \x84x\x93 ?? \xDF\r\nz");
}

TEST_F(FieldText, SizeIsWhatFieldTextGivesAfterAPaste) {
  // The paste limit counts bytes as a save writes them: each case is
  // pasted into an empty field and compared with FieldText.
  struct Case {
    QString pasted;
    const char* why;
  } cases[] = {
      {"ABC", "one byte a character"},
      {"A\r\nB", "CR LF is one break of two bytes"},
      {"A\nB\rC", "a lone LF or CR is a break too"},
      {"\n\n", "breaks only"},
      {QString("A") + QChar(0x2029) + "B" + QChar(0x2028) + "C", "paragraph and line separators"},
      {QString::fromUcs4(U"\U0001F600x"), "a character beyond the basic plane is one \"?\""},
      {QString::fromUtf8("\xC3\xBC\xE2\x82\xAC"), "characters of the code page beyond ASCII"},
  };
  for (const Case& c : cases) {
    field_.clear();
    field_.insertPlainText(c.pasted);
    EXPECT_EQ(FieldTextSize(c.pasted), tessaplex::FieldText(field_).size()) << c.why;
    EXPECT_EQ(FieldTextSize(field_), tessaplex::FieldText(field_).size()) << c.why;
    EXPECT_LE(FieldCharacters(field_), 2 * FieldTextSize(field_)) << c.why;
    EXPECT_GE(FieldCharacters(field_), FieldTextSize(field_) / 2) << c.why;
  }
}

TEST(Cp1252, ConversionTableForTheControlRange) {
  EXPECT_EQ(FromCp1252("\x80\x81\x9F"), QString::fromUtf8("€\xC2\x81Ÿ"));
  EXPECT_EQ(ToCp1252(u"€\u0081Ÿ\u0100"), "\x80\x81\x9F?");
}

}  // namespace
}  // namespace tessaplex
