// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers written the German way: comma, real minus, narrow grouping from
// five digits on, percentages and durations.

#include "core/german_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/messages.h"

namespace tessaplex::german {
namespace {

// The expected texts spell the special characters out, so that a hyphen or
// an ordinary blank cannot pass for them unseen.
const std::string kMinus = "\u2212";
// U+202F, the narrow no-break space between groups of three digits. It is a different code point
// from kNbsp, so output that mixes the two up fails the comparison even though it looks almost the
// same.
const std::string kThin = "\u202F";
// U+00A0, the full-width no-break space, expected between a number and its percent sign.
const std::string kNbsp = "\u00A0";

// One row of a table. `shown` already holds the formatted result, because the call under test runs
// while the row is being built; `expected` is UTF-8, which is what toStdString() yields.
struct Case {
  const char* reason;
  QString shown;
  std::string expected;
};

// EXPECT_EQ does not stop the loop, so one run reports every wrong row. All failures carry the
// source line of this loop, which leaves `reason` as the way to tell the rows apart.
void ExpectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(c.shown.toStdString(), c.expected) << c.reason;
}

// The rows 9999 and 16000 lie on either side of the grouping threshold. The smallest 64-bit value
// has no positive counterpart in its type (the maximum is one less in magnitude), so negating it
// as a signed number to get its digits would overflow.
TEST(GermanNumbers, WholeNumbers) {
  ExpectAll({
      {"zero has no sign", Integer(0), "0"},
      {"three digits are never grouped", Integer(999), "999"},
      {"four digits stay together", Integer(1000), "1000"},
      {"the largest ungrouped number", Integer(9999), "9999"},
      {"five digits are grouped", Integer(16000), "16" + kThin + "000"},
      {"several groups", Integer(86400000), "86" + kThin + "400" + kThin + "000"},
      {"the longest key", Integer(67108862), "67" + kThin + "108" + kThin + "862"},
      {"a real minus, not a hyphen", Integer(-5), kMinus + "5"},
      {"a negative number is grouped like a positive one", Integer(-16000), kMinus + "16" + kThin + "000"},
      {"the smallest 64-bit value does not overflow", Integer(std::numeric_limits<std::int64_t>::min()),
       kMinus + "9" + kThin + "223" + kThin + "372" + kThin + "036" + kThin + "854" + kThin + "775" + kThin + "808"},
      {"an unsigned count such as a size", Integer(std::size_t{123456}), "123" + kThin + "456"},
      {"the smallest start number", Integer(std::numeric_limits<std::int32_t>::min()),
       kMinus + "2" + kThin + "147" + kThin + "483" + kThin + "648"},
  });
}

// Sign and whole part have to come from the rounded value: 9.96 to one place becomes 10,0, and
// -0.0004 to three places becomes 0,000 without a minus. Values that are not finite give an en
// dash (U+2013), and negative infinity gets no sign either.
TEST(GermanNumbers, Decimals) {
  ExpectAll({
      {"a decimal comma", Decimal(0.074, 3), "0,074"},
      {"a negative score with a real minus", Decimal(-2.253, 3), kMinus + "2,253"},
      {"rounded to the places asked for", Decimal(113.94, 1), "113,9"},
      {"rounding carries into the whole part", Decimal(9.96, 1), "10,0"},
      {"no places, no comma", Decimal(42.4, 0), "42"},
      {"a negative value that rounds to zero loses its sign", Decimal(-0.0004, 3), "0,000"},
      {"the whole part of four digits stays together", Decimal(1234.5, 1), "1234,5"},
      {"the whole part of five digits is grouped, the fraction never", Decimal(12345.678, 3), "12" + kThin + "345,678"},
      {"not a number is shown as no value", Decimal(std::numeric_limits<double>::quiet_NaN(), 2), "\u2013"},
      {"infinity is shown as no value", Decimal(-std::numeric_limits<double>::infinity(), 2), "\u2013"},
  });
}

// Percent takes a fraction of one, not a number already scaled: 0.771 with one place gives 77,1.
TEST(GermanNumbers, Percentages) {
  ExpectAll({
      {"a no-break space before the sign", Percent(0.771, 1), "77,1" + kNbsp + "%"},
      {"a whole percentage", Percent(0.2, 0), "20" + kNbsp + "%"},
      {"the whole", Percent(1.0, 0), "100" + kNbsp + "%"},
      {"nothing", Percent(0.0, 0), "0" + kNbsp + "%"},
  });
}

// The argument is in seconds. Below 3600 the form is m:ss with "min", from 3600 on h:mm:ss with
// "h"; the leading field is not padded. 3 * 3600 + 5 * 60 + 7 = 11107 gives 3:05:07.
TEST(GermanNumbers, Durations) {
  ExpectAll({
      {"one second, with minutes and two-digit seconds", Duration(1), "0:01 min"},
      {"a full minute", Duration(60), "1:00 min"},
      {"the longest span in minutes", Duration(3599), "59:59 min"},
      {"from an hour on in hours", Duration(3600), "1:00:00 h"},
      {"minutes and seconds under hours have two digits", Duration(3 * 3600 + 5 * 60 + 7), "3:05:07 h"},
      {"a negative span counts as none", Duration(-3), "0:00 min"},
  });
}

TEST(GermanNumbers, UnicitySentences) {
  // Hides the Case of the enclosing namespace inside this test.
  struct Case {
    const char* reason;
    std::size_t needed, present;
    bool says_practice;
  };
  // Each row names Case because a range-for over a braced list must deduce its element type, which
  // bare inner braces would not allow.
  for (const Case& c : {
           Case{"a text shorter than the theory needs: the theory alone says why", 23, 20, false},
           Case{"a text that reaches the theory's length must not read as long enough", 23, 23, true},
           Case{"a text beyond it is told what practice needs", 23, 65, true},
       }) {
    const QString sentence = UnicitySentence(15, c.needed, c.present);
    // The sentence speaks of the key it doubts, not of keys in general.
    EXPECT_TRUE(sentence.startsWith(QStringLiteral("Der beste Schlüssel hat 15 Zeichen."))) << c.reason;
    EXPECT_TRUE(sentence.contains(QStringLiteral("etwa %1 verschlüsselte").arg(c.needed))) << c.reason;
    // Comparing with the flag checks absence as well as presence: 20 of 23 must lack the sentence,
    // 23 of 23 must have it. The 69 is three times the 23 of all the rows and is not derived from
    // c.needed. The blank after it keeps a longer number from matching.
    EXPECT_EQ(sentence.contains(QStringLiteral("In der Praxis wird ein solcher Schlüssel meist erst ab etwa 69 ")),
              c.says_practice)
        << c.reason << ": " << sentence.toStdString();
  }
  // A word key's sentence must not call it a random key of its length:
  // it needs far fewer characters than one.
  const QString word = UnicitySentence(9, 5, 4, true);
  // The fourth argument, true, marks the word key here; the calls above leave it out.
  EXPECT_FALSE(word.contains(QStringLiteral("zufälliger Schlüssel"))) << word.toStdString();
  EXPECT_TRUE(word.contains(QStringLiteral("etwa 5 verschlüsselte"))) << word.toStdString();
}

// The numbers appear in the order given, not sorted: 5 stays ahead of -815.
TEST(GermanNumbers, SamePairSentence) {
  struct Case {
    const char* reason;
    std::vector<std::int32_t> numbers;
    const char* expected;
  };
  for (const Case& c : {
           Case{"no other number: nothing to say", {}, ""},
           Case{"one number takes the singular", {5}, "Auch die Startzahl 5 ergibt dieselben Alphabete."},
           Case{"more take the plural, the last joined by und; numbers as typed, never grouped or with a real minus",
                {5, -815, 123456},
                "Auch die Startzahlen 5, -815 und 123456 ergeben dieselben Alphabete."},
       }) {
    EXPECT_EQ(SamePairSentence(c.numbers).toStdString(), c.expected) << c.reason;
  }
}

}  // namespace
}  // namespace tessaplex::german
