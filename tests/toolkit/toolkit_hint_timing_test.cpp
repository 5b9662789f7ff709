// SPDX-License-Identifier: GPL-3.0-or-later
// Hints appear after the pointer has rested 500 ms, whatever the platform's
// style would say, and the style keeps the platform's look otherwise.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>

#include "toolkit/hint_timing.h"

namespace tessaplex {
namespace {

TEST(HintTimingTest, HintsWakeUpAfterHalfASecondAndTheRestIsThePlatformsStyle) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  const int fall_asleep = QApplication::style()->styleHint(QStyle::SH_ToolTip_FallAsleepDelay);
  InstallHintTiming(*app);
  EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
  EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_FallAsleepDelay), fall_asleep);
}

}  // namespace
}  // namespace tessaplex
