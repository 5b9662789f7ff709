// SPDX-License-Identifier: GPL-3.0-or-later
// The names Windows refuses or changes, checked on every system: a file
// written on Linux may be meant for a Windows PC, and the rule is the same.

#include "core/windows_files.h"

#include <gtest/gtest.h>

namespace tessaplex::windows_files {
namespace {

// Feeds file names to ProblemOfName and checks which NameProblem comes back, then checks that
// WhyRefused has a fitting German reason for each problem. The names stand in a table with the
// expected answer, grouped as fine, device, bad ending and forbidden character, and one loop runs
// them all. The second test passes the enumerators straight to WhyRefused, so a wrong answer in
// one function does not hide behind the other.
TEST(WindowsFileNames, DevicesTrailingDotsAndForbiddenCharacters) {
  struct Case {
    const char* name;  // UTF-8
    NameProblem problem;
    // Printed when the case fails; some texts continue the sentence of the row above, so keep the
    // rows in order.
    const char* why;
  } cases[] = {
      {"brief.cod", NameProblem::kNone, "an ordinary name"},
      {"Übung ä.swd", NameProblem::kNone, "umlauts and blanks inside are fine"},
      {".cod", NameProblem::kNone, "a name that is all extension"},
      {"CONSOLE.txt", NameProblem::kNone, "a device name only as a whole stem"},
      {"COM0.cod", NameProblem::kNone, "COM0 is no device"},
      {"COM10.cod", NameProblem::kNone, "nor is COM10"},
      {"con", NameProblem::kReservedDevice, "devices in any case"},
      {"NUL.txt", NameProblem::kReservedDevice, "an extension does not help"},
      {"aux.tar.gz", NameProblem::kReservedDevice, "nor do two"},
      {"prn .cod", NameProblem::kReservedDevice, "blanks before the dot are dropped"},
      {"com1.cod", NameProblem::kReservedDevice, "COM1 to COM9"},
      {"LPT9", NameProblem::kReservedDevice, "LPT1 to LPT9"},
      {"COM\u00B9.cod", NameProblem::kReservedDevice, "the superscript digits count too"},
      {"brief.", NameProblem::kTrailingDotOrBlank, "Windows drops a final dot"},
      {"brief.cod ", NameProblem::kTrailingDotOrBlank, "and a final blank"},
      {"a:b.cod", NameProblem::kForbiddenCharacter, "a colon names a stream"},
      {"was?.cod", NameProblem::kForbiddenCharacter, "wildcards"},
      {"a\\b.cod", NameProblem::kForbiddenCharacter, "a folder separator in a name"},
      {"tab\there.cod", NameProblem::kForbiddenCharacter, "control characters"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProblemOfName(QString::fromUtf8(c.name)), c.problem) << c.name << ": " << c.why;
  }
}

TEST(WindowsFileNames, EachProblemHasItsOwnReason) {
  EXPECT_TRUE(WhyRefused(NameProblem::kNone).empty());
  // One word is searched for in each reason, so the sentence around it can be reworded; find gives
  // npos when the word is missing.
  EXPECT_NE(WhyRefused(NameProblem::kReservedDevice).find("Gerät"), std::string_view::npos);
  EXPECT_NE(WhyRefused(NameProblem::kTrailingDotOrBlank).find("am Ende"), std::string_view::npos);
  EXPECT_NE(WhyRefused(NameProblem::kForbiddenCharacter).find("Zeichen"), std::string_view::npos);
}

}  // namespace
}  // namespace tessaplex::windows_files
