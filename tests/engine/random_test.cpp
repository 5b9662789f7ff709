// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "engine/error.h"

namespace tessaplex {
namespace {

// Pins down the random numbers and what is drawn from them, since the same number has to give the
// same alphabets everywhere. The Generator holds one 32-bit state: Draw first steps it and then
// scales the new state to the limit, while Seed and SeedFromClock set it. RandomPair takes a
// number and shuffles a base set into a plain and a code alphabet; RandomKey goes on drawing from
// the state it finds, so the order of calls matters there. ParseInteger turns typed text into a
// 32-bit number or throws NotAnInteger.
TEST(GeneratorTest, DrawFollowsTheFixedSequence) {
  Generator generator(0);
  EXPECT_EQ(generator.Draw(1000), 0u);
  EXPECT_EQ(generator.state(), 1u);
  generator.Draw(7);
  // State 0 steps to 0 * 134775813 + 1 = 1, and 1 * 1000 / 2^32 rounds down to 0. The next step
  // gives 1 * 134775813 + 1, whatever limit is passed.
  EXPECT_EQ(generator.state(), 134775814u);
  // The result is the upper half of state * m. Worked out by hand, so
  // that a wrong multiplier, a draw from the old state or from the low
  // bits shows: 0xFFFFFFFF * 134775813 + 1 = -134775812 = 4160191484 mod
  // 2^32, and 4160191484 * 26 / 2^32 = 25.18.
  Generator g2(0xFFFFFFFFu);
  EXPECT_EQ(g2.Draw(26), 25u);
  EXPECT_EQ(g2.state(), 4160191484u);
  // The same rules as constexpr functions, for the searches.
  static_assert(NextState(0xFFFFFFFFu) == 4160191484u);
  // The share 4160191484 / 2^32 is about 0.96862, so a limit of 1000 gives 968.62 and one of 104
  // gives 100.74, both rounded down.
  static_assert(DrawnValue(4160191484u, 1000) == 968u);
  static_assert(DrawnValue(4160191484u, 104) == 100u);
}

TEST(GeneratorTest, SeedTakesTheTwosComplementBits) {
  Generator generator;
  generator.Seed(-1);
  EXPECT_EQ(generator.state(), 0xFFFFFFFFu);
  // 2147483648 does not fit a 32-bit int, so the smallest value is written as a subtraction.
  generator.Seed(-2147483647 - 1);
  EXPECT_EQ(generator.state(), 0x80000000u);
}

TEST(GeneratorTest, ClockSeedIsMillisecondsSinceMidnight) {
  // The seed lies between two readings of the clock taken around it, as
  // milliseconds of the UTC day; a seed that did nothing would keep the
  // state set here, which no millisecond of a day can be.
  const auto day_millisecond = [] {
    const auto since_epoch =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(since_epoch.count() % 86'400'000);
  };
  for (int attempt = 0; attempt < 3; ++attempt) {
    Generator generator(0xFFFFFFFFu);
    const std::uint32_t before = day_millisecond();
    generator.SeedFromClock();
    const std::uint32_t after = day_millisecond();
    if (after < before) continue;  // midnight passed between the readings: read again
    EXPECT_GE(generator.state(), before);
    EXPECT_LE(generator.state(), after);
    // One usable pair of readings is enough, and returning here skips the FAIL below the loop.
    return;
  }
  FAIL() << "midnight three times in a row";
}

// Decimal digits stop at the signed limits, but hex digits may fill all 32 bits and are read as
// two's complement, so $FFFFFFFF is -1. Leading zeros do not count towards the length.
TEST(ParseIntegerTest, AcceptsTheSyntax) {
  struct Case {
    std::string_view text;
    std::int32_t value;
  };
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {"-815", -815},
      {"+17", 17},
      {"   -3", -3},
      {"007", 7},
      {"-0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"000000000002147483647", 2147483647},
      {"$FF", 255},
      {"xFF", 255},
      {"XFF", 255},
      {"0xFF", 255},
      {"0Xff", 255},
      {"  $ff", 255},
      {"$FFFFFFFF", -1},
      {"0x80000000", -2147483647 - 1},
      {"$000000000FF", 255},
      {"$7FFFFFFF", 2147483647},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseInteger(c.text), c.value) << c.text;
  }
}

TEST(ParseIntegerTest, RejectsWithTheProgramsMessage) {
  struct Case {
    std::string_view text;
    const char* why;
  };
  const Case cases[] = {
      {"2147483648", "one above the largest value"},
      {"-2147483649", "one below the smallest value"},
      {"99999999999", "far too large"},
      {"12 ", "trailing blank"},
      {"1.5", "decimal point"},
      {"", "empty text"},
      {"   ", "blanks only"},
      {"\t5", "tab is not skipped"},
      {"- 5", "blank between sign and digits"},
      {"$ FF", "blank between prefix and digits"},
      {"-", "sign alone"},
      {"+", "sign alone"},
      {"$", "prefix alone"},
      {"0x", "prefix alone"},
      {"-$FF", "sign before a prefix"},
      {"-0x10", "sign before a prefix"},
      {"$100000000", "nine significant hex digits"},
      {"$FG", "not a hex digit"},
      {"12a", "letter after digits"},
      {std::string_view("1\0", 2), "NUL byte"},
      {"\xB9", "superscript one is not a digit"},
  };
  for (const auto& c : cases) {
    try {
      (void)ParseInteger(c.text);
      // Not fatal, so the loop goes on and reports the other rows too.
      ADD_FAILURE() << "accepted: " << c.why;
    } catch (const NotAnInteger& e) {
      // The copy keeps the view's length, so the NUL byte in the two-byte case is part of the
      // expected message.
      EXPECT_EQ(e.message(), "'" + std::string(c.text) + "' ist kein g\xFCltiger Integerwert") << c.why;
    }
  }
}

TEST(ShuffleTest, SameNumberSamePairAcrossRunsAndCopies) {
  // Worked out independently from the generator's definition.
  Generator generator;
  const AlphabetPair standard = RandomPair(generator, kStandardSet, -815);
  EXPECT_EQ(standard.plain, "LWNHIEQVZXMSTRYBGDJPAOUCKF");
  EXPECT_EQ(standard.code, "HAZDSPKBUVNXOWRMITYQFJEGLC");
  // These draws start from the state the call above left, so another draw in between would change
  // the expected key.
  EXPECT_EQ(RandomKey(generator, standard.plain, 10), "OSVNKQALSB");

  // The generator is not reset after the key's draws: the pair has to follow from the number
  // alone.
  const AlphabetPair fallback = RandomPair(generator, kStandardSet, 2003);
  EXPECT_EQ(fallback.plain, "WYCRBKVGXDNUAJIQMLHZTOFPSE");
  EXPECT_EQ(fallback.code, "WFQAYSDOIEUNJHKGLBXPTMCZVR");

  const AlphabetPair extended = RandomPair(generator, ExtendedSet(), -815);
  EXPECT_EQ(extended.plain.substr(0, 12), "p=y@cgT8:}^a");
  EXPECT_EQ(extended.code.substr(0, 12), "8TVwXUe^h[&S");
}

TEST(ShuffleTest, EachAlphabetIsAPermutationOfTheBase) {
  Generator generator;
  for (std::string_view base : {kStandardSet, ExtendedSet()}) {
    for (std::int32_t number : {0, 1, -1, 4711, -2147483647 - 1, 2147483647}) {
      const AlphabetPair pair = RandomPair(generator, base, number);
      std::string sorted_base(base), plain = pair.plain, code = pair.code;
      std::sort(sorted_base.begin(), sorted_base.end());
      std::sort(plain.begin(), plain.end());
      std::sort(code.begin(), code.end());
      // Equal after sorting means the same characters, none lost or doubled.
      EXPECT_EQ(plain, sorted_base);
      EXPECT_EQ(code, sorted_base);
    }
  }
  // The loop would also accept one shuffle used for both alphabets; this line does not.
  EXPECT_NE(RandomPair(generator, kStandardSet, 5).plain, RandomPair(generator, kStandardSet, 5).code);
}

TEST(RandomKeyTest, LengthAndCharacters) {
  Generator generator(99);
  EXPECT_EQ(RandomKey(generator, kStandardSet, 0), "");
  EXPECT_EQ(RandomKey(generator, kStandardSet, -5), "");
  EXPECT_EQ(generator.state(), 99u) << "no draw for an empty key";
  const std::string key = RandomKey(generator, "XYZ", 500);
  ASSERT_EQ(key.size(), 500u);
  EXPECT_EQ(key.find_first_not_of("XYZ"), std::string::npos);
}

}  // namespace
}  // namespace tessaplex
