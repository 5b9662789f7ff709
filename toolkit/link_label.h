// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Labels that act on a mouse click, made usable by screen readers: they
// present themselves as links with a press action that clicks them.

class QLabel;

namespace tessaplex {

// From now on assistive tools see `label` as a link named by its text (or
// its accessible name), whose press action sends the label a left click
// (press and release at its centre) from the event loop, so that the tool
// gets its answer at once even when the click opens a modal window. The
// label's look, focus and tab order stay as they are. Safe to call more
// than once.
void PresentAsLink(QLabel* label);

}  // namespace tessaplex
