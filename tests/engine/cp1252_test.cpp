// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/cp1252.h"

#include <gtest/gtest.h>

namespace tessaplex::cp1252 {
namespace {

// Checks the conversion between Windows-1252 and Unicode in both directions, first byte by byte
// and then for whole UTF-8 texts, where a failed conversion must also report the byte offset of
// the character it stopped at.
TEST(Cp1252Test, EveryByteRoundTripsThroughUnicode) {
  for (int b = 0; b < 256; ++b) {
    const auto back = FromUnicode(ToUnicode(static_cast<unsigned char>(b)));
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, b);
  }
}

TEST(Cp1252Test, HighControlRangeUsesTheWindowsTable) {
  EXPECT_EQ(ToUnicode(0x80), U'\u20AC');  // euro sign
  EXPECT_EQ(ToUnicode(0x9F), U'\u0178');  // Y with diaeresis
  EXPECT_EQ(ToUnicode(0x81), U'\u0081');  // undefined: passes as C1 control
  EXPECT_EQ(ToUnicode(0xFC), U'\u00FC');  // u umlaut, Latin-1 range
  // Byte 0x80 stands for the euro sign, so no byte is left that means U+0080, while the undefined
  // byte 0x81 does map to U+0081.
  EXPECT_FALSE(FromUnicode(U'\u0080').has_value()) << "U+0080 has no Windows-1252 form";
  EXPECT_FALSE(FromUnicode(U'\u4E2D').has_value());
}

TEST(Cp1252Test, Utf8Conversion) {
  EXPECT_EQ(ToUtf8("Gr\xFC\xDF \x80"), "Gr\u00FC\u00DF \u20AC");
  EXPECT_EQ(FromUtf8("Gr\u00FC\u00DF \u20AC").value(), "Gr\xFC\xDF \x80");

  struct Bad {
    std::string_view utf8;
    std::size_t offset;
    const char* why;
  };
  const Bad cases[] = {
      {"ab\u4E2D", 2, "CJK character has no Windows-1252 form"},
      {"a\xFF", 1, "not a UTF-8 lead byte"},
      {"a\xC3", 1, "sequence cut off"},
      {"\xC0\x80", 0, "overlong form of NUL"},
      {"x\xF0\x9F\x98\x80", 1, "emoji outside Windows-1252"},
  };
  for (const auto& c : cases) {
    // 99 lies beyond the end of each text, so an offset that was not written shows up as a
    // mismatch.
    std::size_t at = 99;
    EXPECT_FALSE(FromUtf8(c.utf8, &at).has_value()) << c.why;
    EXPECT_EQ(at, c.offset) << c.why;
  }
}

}  // namespace
}  // namespace tessaplex::cp1252
