// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/text_lines.h"

#include <gtest/gtest.h>

namespace tessaplex {
namespace {

using Lines = std::vector<std::string>;

// A final CR LF closes the last line and opens no new one, so "A" with and without it gives the
// same single line and the difference is lost.
TEST(TextLinesTest, SplitFollowsTheFieldRules) {
  struct Case {
    std::string text;
    Lines lines;
    const char* why;
  };
  const Case cases[] = {
      {"", {}, "empty text has no lines"},
      {"\r\n", {""}, "one break is one empty line"},
      {"A", {"A"}, "no final break"},
      {"A\r\n", {"A"}, "final break starts no line"},
      {"A\r\n\r\n", {"A", ""}, "two breaks at the end"},
      {"A\r\nB", {"A", "B"}, "two lines"},
      {"A\rB\nC", {"A\rB\nC"}, "lone CR and LF belong to the line"},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.why;
}

TEST(TextLinesTest, JoinDropsTheBreaks) {
  EXPECT_EQ(JoinLines("SPRACH\r\nBAUM\r\n"), "SPRACHBAUM");
  EXPECT_EQ(JoinLines("\r\n\r\n"), "");
  EXPECT_FALSE(HasLines(""));
  // Agrees with SplitLines: a lone break is one empty line, while the empty text has none.
  EXPECT_TRUE(HasLines("\r\n"));
}

TEST(TextLinesTest, AddLine) {
  struct Case {
    std::string text, line, expected;
    const char* why;
  };
  // A text that ends without a break gets one before the new line and none after it; otherwise the
  // new line is closed with its own break.
  const Case cases[] = {
      {"", "A", "A\r\n", "into an empty field"},
      {"A\r\n", "B", "A\r\nB\r\n", "after a final break"},
      {"A", "B", "A\r\nB", "after a typed line without a break"},
      {"A", "", "A\r\n", "empty line after a typed line adds only the break"},
      {"", "", "\r\n", "empty line into an empty field"},
  };
  // Taken by value because AddLine changes the text in place and the table is const.
  for (auto c : cases) {
    AddLine(c.text, c.line);
    EXPECT_EQ(c.text, c.expected) << c.why;
  }
  EXPECT_EQ(TextFromLines({"X", "", "Y"}), "X\r\n\r\nY\r\n");
}

TEST(TextLinesTest, FileBytesBecomeFieldText) {
  struct Case {
    std::string bytes, text;
    const char* why;
  };
  // Strings with a 00 inside are given their length, since a plain literal would end at the first
  // 00 byte.
  const Case cases[] = {
      {"A\r\nB\r\n", "A\r\nB\r\n", "CR LF kept"},
      {"A\nB\n", "A\r\nB\r\n", "LF becomes CR LF"},
      {"A\rB", "A\r\nB", "lone CR becomes CR LF, nothing added at the end"},
      {"A\n\rB", "A\r\n\r\nB", "LF then CR is two breaks"},
      {"\r\r\n\n", "\r\n\r\n\r\n", "CR, CR LF, LF"},
      {std::string("AB\0CD", 5), "AB", "text ends at the first 00"},
      {std::string("\0AB", 3), "", "first byte 00 loads empty"},
      {std::string("A\0B\0", 4), "A", "UTF-16 text keeps what is before its first 00"},
      {"\xFF\xFE\x80", "\xFF\xFE\x80", "other bytes unchanged"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextFromFileBytes(c.bytes), c.text) << c.why;
}

TEST(TextLinesTest, DecodingInPiecesGivesTheWholeTextsResult) {
  const std::string samples[] = {
      "A\r\nB\rC\nD\n\rE\r",
      "\r\n\r\n\r",
      std::string("AB\r\0\nCD", 7),
      std::string("\r\0", 2),
  };
  for (const auto& bytes : samples) {
    // Every place to split, including a CR LF pair split in two.
    for (std::size_t split = 0; split <= bytes.size(); ++split) {
      FileTextDecoder decoder;
      std::string text;
      const bool more = decoder.Append(std::string_view(bytes).substr(0, split), text);
      // Append gives false once it has met a 00 byte, so the second piece is then left out.
      if (more) decoder.Append(std::string_view(bytes).substr(split), text);
      // No closing call follows, so a CR at the end of a piece must be written as CR LF at once,
      // and an LF that opens the next piece must be dropped: "A\r" then "\nB" gives one break.
      EXPECT_EQ(text, TextFromFileBytes(bytes)) << "split at " << split;
    }
  }
  FileTextDecoder decoder;
  std::string text;
  EXPECT_FALSE(decoder.Append(std::string("A\0B", 3), text));
  EXPECT_FALSE(decoder.Append("CD", text)) << "nothing after the 00 byte counts";
  EXPECT_EQ(text, "A");
}

}  // namespace
}  // namespace tessaplex
