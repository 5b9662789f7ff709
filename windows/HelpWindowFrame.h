#pragma once
// What the instructions, about and author windows have in common: a small
// fixed window with only the window menu and the close button, centred on
// the screen, that Escape and Enter do not close.

class QDialog;
class QKeyEvent;
class QWidget;

namespace tessaplex::help {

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

}  // namespace tessaplex::help
