// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the program's windows appear.

class QWidget;

namespace tessaplex {

// Moves the top-level `window` so that its frame is centred on the
// available area of its screen. Does nothing when it has no screen.
void CentreOnScreen(QWidget* window);

}  // namespace tessaplex
