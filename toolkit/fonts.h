// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fonts: the program names the fonts of its original platform; these set
// up installed substitutes and pixel-exact character heights from the forms.

#include <QFont>

class QWidget;

namespace tessaplex {

// The dynamic property of a form's widget that gives its font's character
// height in pixels (forms can only store point sizes).
inline constexpr char kCharacterHeightProperty[] = "characterHeight";

// Makes "MS Sans Serif" fall back to DejaVu Sans Condensed (or Liberation
// Sans, DejaVu Sans), "Times New Roman" to Liberation Serif (or DejaVu
// Serif), and "Kids" to Comic Neue, whichever is installed. Process-wide;
// call once at start.
void InstallFontSubstitutes();

// `font` with a character height of `pixels`. "MS Sans Serif" at a height
// that the original bitmap font lacks (15 pixels, say) was drawn with its
// next smaller size and so ran narrower; there the font becomes Liberation
// Sans Narrow (with "MS Sans Serif" behind it, should that be missing), so
// that texts laid out for the original keep their lines.
QFont WithCharacterHeight(QFont font, int pixels);

// Gives `root` and each of its descendants that carries the property
// kCharacterHeightProperty its font at that height (WithCharacterHeight);
// family and style stay as the form set them.
void ApplyCharacterHeights(QWidget* root);

}  // namespace tessaplex
