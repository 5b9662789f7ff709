// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's message boxes: the four kinds of message box, the plain
// message, and the unowned box that leaves the program usable while open.
// Each box is created when shown and destroyed when closed.

#include <QString>

class QWidget;

namespace tessaplex {

// The kind of a message box: its caption and its icon.
//   kWarning      "Warnung"      exclamation icon
//   kError        "Fehler"       error icon
//   kInformation  "Information"  information icon
//   kConfirmation "Bestätigung"  question icon
enum class BoxKind { kWarning, kError, kInformation, kConfirmation };

// The buttons of a box; they stand left to right in this order.
enum BoxButton : unsigned { kButtonJa = 1u, kButtonNein = 2u, kButtonOk = 4u };

// What a box was answered with. Closing the box with its title bar's close
// button gives kCancel, which is none of the buttons.
enum class BoxResult { kJa, kNein, kOk, kCancel };

// Shows a modal message box of `kind`, owned by `owner` (may be null),
// centred on the screen, with `text` wrapped at word boundaries to at most
// half the screen's width (a word wider than that is broken where it must
// be) and one centred row of equal-width buttons ("&Ja", "&Nein", "OK" as
// far as in `buttons`; at least one must be). The default button is OK
// when present, else Ja; Escape presses Nein when present, else OK; the
// leftmost button has the focus and Enter presses the focused button; J
// and N, alone or with Alt, press Ja and Nein. Returns the button pressed
// or kCancel.
BoxResult ShowMessageBox(QWidget* owner, BoxKind kind, const QString& text, unsigned buttons);

// The caption of each kind, e.g. "Bestätigung".
QString CaptionOf(BoxKind kind);

// Shows a modal box without icon whose caption is the application title
// and whose only button is "OK" (pressed by Enter and Escape). A carriage
// return in `text` starts a new line (CR LF counts once).
void ShowPlainMessage(QWidget* owner, const QString& text);

// Shows a box with the error icon, `caption`, `text` and "OK" that has no
// owner and is not modal, and returns at once: while it is open every
// window of the program stays usable and other commands may run. The box
// deletes itself when closed.
void ShowUnownedErrorBox(const QString& caption, const QString& text);

// Closes every open box of ShowUnownedErrorBox as if OK were pressed: the
// program ends with its main window even while such a box is open.
void CloseUnownedBoxes();

}  // namespace tessaplex
