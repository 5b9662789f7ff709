#pragma once
// Fonts: the program names the fonts of its original platform; these set
// up installed substitutes and pixel-exact character heights from the forms.

class QWidget;

namespace tessaplex {

// The dynamic property of a form's widget that gives its font's character
// height in pixels (forms can only store point sizes).
inline constexpr char kCharacterHeightProperty[] = "characterHeight";

// Makes "MS Sans Serif" fall back to Liberation Sans or DejaVu Sans,
// "Times New Roman" to Liberation Serif (or DejaVu Serif), and "Kids" to
// Comic Neue, whichever is installed. Process-wide; call once at start.
void InstallFontSubstitutes();

// Gives `root` and each of its descendants that carries the property
// kCharacterHeightProperty a font of that pixel size; family and style
// stay as the form set them.
void ApplyCharacterHeights(QWidget* root);

}  // namespace tessaplex
