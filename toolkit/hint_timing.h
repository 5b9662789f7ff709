// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When hints (tool tips) appear: once the pointer has rested 500 ms on a
// control. How long a hint stays is given where it is shown.

class QApplication;

namespace tessaplex {

// The pointer's rest, in milliseconds, before a hint appears.
inline constexpr int kHintDelayMs = 500;

// Gives `app` a style that keeps the platform's look and shows hints after
// kHintDelayMs. Call once, before the windows are created.
void InstallHintTiming(QApplication& app);

}  // namespace tessaplex
