// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tessaplex::messages {
namespace {

// Whether `pattern` can be filled with values of the types `Values`: the
// count of values must be the pattern's, or the call does not compile.
template <typename P, typename... Values>
concept Fillable = requires(const P& pattern, const Values&... values) {
  // Both fillers must accept the values, so a type that suits just one of them makes the concept
  // false.
  Windows1252Of(pattern, values...);
  Utf8Of(pattern, values...);
};

static_assert(Fillable<Pattern<1>, std::string_view>);
static_assert(Fillable<Pattern<3>, std::string, const char*, std::string_view>);
static_assert(!Fillable<Pattern<1>>, "a value too few");
static_assert(!Fillable<Pattern<1>, std::string_view, std::string_view>, "a value too many");
// The count is right here, so the type alone has to rule the call out.
static_assert(!Fillable<Pattern<2>, int, int>, "values are text");

// What a pattern's constructor checks, so that a wrong text stops the build.
static_assert(PlaceholdersIn("") == 0);
static_assert(PlaceholdersIn("Datei {} kann nicht geöffnet werden") == 1);
static_assert(PlaceholdersIn("{}{} und {}") == 3);
// A text without any {} is a valid pattern with 0 places, so %s has to give kBadPattern; a plain 0
// would let the old style through as ordinary text.
static_assert(PlaceholdersIn("Datei %s") == kBadPattern, "the old style");
static_assert(PlaceholdersIn("%1 Zeichen") == kBadPattern, "Qt's style");
static_assert(PlaceholdersIn("{0}") == kBadPattern);
static_assert(PlaceholdersIn("ein { allein") == kBadPattern);
// The braces balance in number but stand in the wrong order, so counting them is not enough.
static_assert(PlaceholdersIn("}{") == kBadPattern);

// A value must already be in the target encoding: the ö of the pattern comes out as the byte F6,
// while the FC and DF in the path are copied. The value {}%s shows that filled-in text is not
// searched for places again.
TEST(Messages, PatternsAreFilledInOrderAndTheirValuesTakenAsTheyAre) {
  // The first expected text is split after \xF6 because a hex escape takes in all hex digits that
  // follow it, and the next letter, f, is one.
  const struct {
    std::string filled;
    std::string expected;
    const char* why;
  } cases[] = {
      {Windows1252Of(kCannotOpen, "C:\\Gr\xFC\xDF.txt"),
       "Datei C:\\Gr\xFC\xDF.txt kann nicht ge\xF6"
       "ffnet werden",
       "the pattern in Windows-1252, the value's bytes as they are"},
      {Windows1252Of(kNotAnInteger, ""), "'' ist kein g\xFCltiger Integerwert", "an empty value"},
      {Windows1252Of(kTooFewAlphabetCharacters, "7", "12"),
       "Zu wenige verschl\xFCsselte Zeichen: Der Text hat 7, die Analyse braucht mindestens 12",
       "two values, in order"},
      {Windows1252Of(kOldTextKeptIn, "{}%s"), "Der alte Text steht in {}%s", "a value that looks like a place"},
      {Utf8Of(kUnicityDistanceOfWord, "32", "1\u202F000"),
       "Der beste Schl\u00FCssel ist ein Wort. Ein Wort braucht in der Theorie nur etwa 32 verschl\u00FCsselte "
       "Zeichen Text, weil es viel weniger W\u00F6rter als zuf\u00E4llige Zeichenfolgen gibt; dieser Text hat "
       "1\u202F000",
       "UTF-8, values in UTF-8"},
      {Utf8Of(kUnicityDistance, "1", "2", "3"),
       "Der beste Schl\u00FCssel hat 1 Zeichen. Ein zuf\u00E4lliger Schl\u00FCssel dieser L\u00E4nge braucht in der "
       "Theorie etwa 2 verschl\u00FCsselte Zeichen Text, bevor er sich von anderen Schl\u00FCsseln abhebt; dieser "
       "Text hat 3",
       "three values, in order"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.filled, c.expected) << c.why;
}

}  // namespace
}  // namespace tessaplex::messages
