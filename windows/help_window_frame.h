// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the instructions, about and author windows have in common: a small
// fixed window with only the window menu and the close button, centred on
// the screen, that Escape and Enter do not close.

class QDialog;
class QKeyEvent;
class QWidget;

namespace tessaplex::help {

// The background of a help window: the one its form gives, or that of an
// active window's title bar (UseTitleBarBackground).
enum class Background { kForm, kTitleBar };

// What every help window's constructor does: makes the windows' pictures
// available, builds `form` on `window`, gives the fonts their pixel
// heights, the background and the frame (UseHelpWindowFrame).
template <typename Form>
void SetUpHelpWindow(QDialog* window, Form& form, Background background);

// The part of SetUpHelpWindow after the form is built.
void FinishHelpWindow(QDialog* window, Background background);
// The part before: the pictures of the help windows.
void PrepareHelpWindow();

// Gives `window` a title bar with the window menu and the close button only
// (no minimise or maximise button) and fixes it at its current size, which
// its form sets; it also gets the program icon. From then on the window is
// centred on the screen each time it is shown, and Escape and Enter do not
// close it (see IsClosingKey). Call once after setupUi().
void UseHelpWindowFrame(QDialog* window);

// Gives `window` the background of an active window's title bar. Qt has no
// colour role for it; the highlight colour of the application's palette is
// the system's accent and the nearest match.
void UseTitleBarBackground(QWidget* window);

// True for the keys with which a QDialog would close itself (Escape, Return
// and Enter, and whatever the platform takes for Cancel). The help windows
// swallow them: only the title bar and the window menu close them.
bool IsClosingKey(const QKeyEvent* event);

// The character height in pixels of a font of `points` points on a screen
// of `dots_per_inch`: points * dots_per_inch / 72, rounded to the nearest
// whole number (halves away from zero). 14 points give 19 pixels at 96 dpi.
int PointsToPixels(int points, double dots_per_inch);

template <typename Form>
void SetUpHelpWindow(QDialog* window, Form& form, Background background) {
  PrepareHelpWindow();
  form.setupUi(window);
  FinishHelpWindow(window, background);
}

}  // namespace tessaplex::help
