// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input box: one prompt, one edit field, "OK" and "Abbrechen".

#include <QString>

class QWidget;

namespace tessaplex {

// The most characters the edit field of the input box takes.
inline constexpr int kInputBoxMaxLength = 255;

// Shows a modal input box owned by `owner` (may be null), centred on the
// screen, in "MS Sans Serif" 8 pt: `caption`, `prompt` (wrapped when
// long), an edit field of at most kInputBoxMaxLength characters that
// starts with `text` all selected and focused, then "OK" (the default:
// Enter in the edit field) and "Abbrechen" (Escape); Enter on a focused
// button presses that button. On OK sets `text` to the field's text exactly
// as typed and returns true; on Abbrechen, Escape or closing the box
// returns false and leaves `text` as it was.
bool InputQuery(QWidget* owner, const QString& caption, const QString& prompt, QString& text);

}  // namespace tessaplex
