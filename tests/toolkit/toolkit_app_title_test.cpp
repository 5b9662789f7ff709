// SPDX-License-Identifier: GPL-3.0-or-later
// The application title rule.

#include <gtest/gtest.h>

#include "toolkit/app_title.h"

namespace tessaplex {
namespace {

// The folder goes first, then everything from the first dot, then all but the first character is
// lowered: "/x/ZWEI.TEIL.EXE" gives "ZWEI.TEIL.EXE", "ZWEI", "Zwei". Cutting at the dot first
// would turn "/x.d/Prog" into "x".
TEST(ApplicationTitle, FollowsTheExecutablesName) {
  const struct {
    const char* path;
    const char* title;
    const char* why;
  } cases[] = {
      {"/usr/bin/Tessaplex", "Tessaplex", "the window program"},
      {"C:\\Programme\\TESSAPLEX.EXE", "Tessaplex", "Windows path: after the last backslash, before the dot"},
      {"/opt/tessaplex", "tessaplex", "the first character is not raised"},
      {"/opt/ÄRGER.exe", "Ärger", "accented capitals are lowered too, the first stays"},
      {"ÉCOLE", "École", "no folder at all"},
      {"/x/ZWEI.TEIL.EXE", "Zwei", "cut before the first dot"},
      {"/x.d/Prog", "Prog", "a dot in a folder name does not count"},
      {"/x/.versteckt", "", "a name that starts with a dot leaves nothing"},
      {"", "", "no name"},
  };
  for (const auto& c : cases) {
    // Both sides are decoded from UTF-8, since Ä and É take two bytes each and must count as one
    // character.
    EXPECT_EQ(ApplicationTitleOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.why;
  }
}

}  // namespace
}  // namespace tessaplex
