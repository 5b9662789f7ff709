// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/alphabet.h"

#include <gtest/gtest.h>

#include <set>

namespace tessaplex {
namespace {

TEST(AlphabetTest, BaseSetsHaveTheirSizeAndNoDuplicates) {
  EXPECT_EQ(kStandardSet.size(), 26u);
  const std::string_view extended = ExtendedSet();
  ASSERT_EQ(extended.size(), 104u);
  EXPECT_EQ(std::set<char>(extended.begin(), extended.end()).size(), 104u);
  EXPECT_NE(extended.find(' '), std::string_view::npos);
  for (char c : std::string_view("0123456789\xC4\xD6\xDC\xE4\xF6\xFC\xDF")) {
    EXPECT_NE(extended.find(c), std::string_view::npos) << int(static_cast<unsigned char>(c));
  }
  for (char c : kStandardSet) EXPECT_NE(extended.find(c), std::string_view::npos) << c;
  // Line breaks must never be alphabet characters: the field rules and the
  // whole-text transform rely on it.
  EXPECT_EQ(extended.find('\r'), std::string_view::npos);
  EXPECT_EQ(extended.find('\n'), std::string_view::npos);
  EXPECT_EQ(extended.find('\0'), std::string_view::npos);
}

TEST(AlphabetTest, ExtendedSetIsFixedForever) {
  // Shuffled extended alphabets are rebuilt by the receiver from this very
  // string: its content and order must never change.
  EXPECT_EQ(ExtendedSet(),
            "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC4\xD6\xDC"
            "abcdefghijklmnopqrstuvwxyz\xE4\xF6\xFC\xDF"
            "0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\xA7\x80");
}

TEST(AlphabetTest, PairsAndModes) {
  EXPECT_EQ(StandardPair().plain, kStandardSet);
  EXPECT_EQ(StandardPair().code, kStandardSet);
  EXPECT_EQ(ExtendedPair().plain, ExtendedSet());
  EXPECT_EQ(ExtendedPair().code, ExtendedSet());
  EXPECT_EQ(BaseSet(AlphabetMode::kStandardRandom), kStandardSet);
  EXPECT_EQ(BaseSet(AlphabetMode::kExtendedNormal), ExtendedSet());
  EXPECT_TRUE(IsRandomMode(AlphabetMode::kExtendedRandom));
  EXPECT_FALSE(IsRandomMode(AlphabetMode::kStandardNormal));
}

TEST(AlphabetTest, RowRotatesTheCodeAlphabet) {
  const AlphabetPair pair = StandardPair();
  EXPECT_EQ(Row(pair, 'C'), "CDEFGHIJKLMNOPQRSTUVWXYZAB");
  EXPECT_EQ(Row(pair, 'A'), kStandardSet);
  EXPECT_EQ(Row(pair, 'Z'), "ZABCDEFGHIJKLMNOPQRSTUVWXY");
  // A key character outside the code alphabet selects the unrotated row.
  EXPECT_EQ(Row(pair, 'c'), kStandardSet);
  EXPECT_EQ(Row(pair, '1'), kStandardSet);
}

TEST(AlphabetTest, PositionTableCountsFromOneAndFindsTheFirstOccurrence) {
  const PositionTable table("ABCA");
  EXPECT_EQ(table['A'], 1u);
  EXPECT_EQ(table['C'], 3u);
  EXPECT_EQ(table['Z'], 0u);
  EXPECT_EQ(table['\xFF'], 0u);
}

}  // namespace
}  // namespace tessaplex
