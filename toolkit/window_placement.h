// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the program's windows appear, and how they fit their screen at any
// size and scale.

class QScreen;
class QWidget;

namespace tessaplex {

// The screen the top-level `window` is on, or will show on: its own once
// it has one, else its owner's, else the primary screen. Null only
// without any screen.
[[nodiscard]] QScreen* ScreenOf(const QWidget* window);

// Centres the top-level `window` on the available area of its screen
// (ScreenOf) and keeps it inside that area: a window larger than the area
// is made smaller, as far as its minimum size allows, and one that is
// still larger keeps its top-left corner in the area. The one home of
// centring for every window and box of the program. Does nothing without
// a screen.
void CentreOnScreen(QWidget* window);

// Puts the contents of `window` (whose layout must be a box layout) into a
// scroll area without a frame that fills the window: as large as the
// contents want, the window looks as before; smaller, as on a small screen
// or at a large scale, the contents scroll inside it. Call once, after the
// window's form is set up.
void ScrollContents(QWidget* window);

}  // namespace tessaplex
