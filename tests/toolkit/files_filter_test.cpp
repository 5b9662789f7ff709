// SPDX-License-Identifier: GPL-3.0-or-later
// The program's filter strings turned into the dialog's file types.
#include <gtest/gtest.h>

#include "toolkit/file_filter.h"

namespace tessaplex {
namespace {

// Each description and pattern pair becomes one entry, with the pattern added in parentheses even
// if the description already shows it: "Alle (*.*)|*.*" gives "Alle (*.*) (*)".
TEST(FileFilterTest, PairsBecomeNameFilters) {
  struct Case {
    QString filter;
    // One entry per pair, in the order of the filter; "Rest" without a bar yields none, while
    // "Alles|" yields "Alles (*)".
    QStringList name_filters;
    const char* why;
  } cases[] = {
      {QString::fromUtf8("TextDateien (*.txt)|*.txt|Schl\u00fcsselDateien (*.swd)|*.swd |Code-Dateien "
                         "(*.cod)|*.cod|Alle (*.*)|*.*"),
       {"TextDateien (*.txt) (*.txt)", QString::fromUtf8("Schl\u00fcsselDateien (*.swd) (*.swd)"),
        "Code-Dateien (*.cod) (*.cod)", "Alle (*.*) (*)"},
       "the Öffnen filter: blank after *.swd is no part of it, *.* is every file"},
      {QString::fromUtf8("Schl\u00fcsselDateien (*.swd) | *.swd"),
       {QString::fromUtf8("Schl\u00fcsselDateien (*.swd) (*.swd)")},
       "blanks on both sides of the bar"},
      {"Texte|*.txt;*.pas", {"Texte (*.txt *.pas)"}, "several patterns"},
      {"Code-Dateien (*.cod)|*.cod|Rest", {"Code-Dateien (*.cod) (*.cod)"}, "a last description without pattern"},
      {"Alles|", {"Alles (*)"}, "an empty pattern"},
      {"", {}, "no filter"},
  };
  // Whole lists are compared, so a missing, extra or reordered entry fails; EXPECT_EQ lets the
  // remaining cases still run.
  for (const auto& c : cases) EXPECT_EQ(NameFiltersFromProgramFilter(c.filter), c.name_filters) << c.why;
}

}  // namespace
}  // namespace tessaplex
