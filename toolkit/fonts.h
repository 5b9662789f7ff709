#pragma once
// Fonts and translations: the program names the fonts of its original
// platform; these set up installed substitutes, pixel-exact character
// heights from the forms, and Qt's own German texts.

#include <QFont>

class QCoreApplication;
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

// Loads Qt's German translation (qtbase_de from Qt's translations folder)
// into `app`. Returns false, and leaves Qt's texts English, when it is not
// installed.
bool InstallGermanTranslations(QCoreApplication& app);

}  // namespace tessaplex
