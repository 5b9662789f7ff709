// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/fonts.h"

#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>
#include <algorithm>
#include <iterator>

namespace tessaplex {

namespace {

const QString kMsSansSerif = QStringLiteral("MS Sans Serif");

// "MS Sans Serif" is a bitmap font drawn at a few character heights only
// (8, 10, 12, 14, 18 and 24 points). A height between two of them was drawn
// at the smaller one, so its text is narrower than its height suggests; a
// height below the smallest was drawn at the smallest.
bool MsSansSerifHasHeight(int pixels) {
  static constexpr int kHeights[] = {11, 13, 16, 19, 24, 32};
  return pixels <= kHeights[0] || std::find(std::begin(kHeights), std::end(kHeights), pixels) != std::end(kHeights);
}

}  // namespace

void InstallFontSubstitutes() {
  // DejaVu Sans Condensed is as wide as the original at the heights it has:
  // its labels (Schlüsselwort, Original, verschlüsselte Datei, Version) come
  // within 3 to 12 % of the widths the forms give them, Liberation Sans
  // 3 to 20 % narrower.
  QFont::insertSubstitutions(kMsSansSerif, {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans"),
                                            QStringLiteral("DejaVu Sans")});
  QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                             {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
  // On Windows "MS Sans Serif" and "Times New Roman" are there and used as
  // they are; "Kids" is on neither system, and Windows has Comic Sans MS,
  // which Comic Neue was drawn after.
  QFont::insertSubstitutions(QStringLiteral("Kids"), {QStringLiteral("Comic Neue"), QStringLiteral("Comic Sans MS")});
}

QFont WithCharacterHeight(QFont font, int pixels) {
  const bool ms_sans_serif = font.family() == kMsSansSerif;
  font.setPixelSize(pixels);
  if (ms_sans_serif && !MsSansSerifHasHeight(pixels)) {
    // Drawn narrower than its height (see above): Liberation Sans Narrow
    // keeps each line of the instructions (15 pixels) on one line, as the
    // original did; on Windows Arial Narrow, of the same widths, where
    // Office installed it.
    font.setFamilies({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow"), kMsSansSerif});
  }
  return font;
}

void ApplyCharacterHeights(QWidget* root) {
  auto apply = [](QWidget* widget) {
    const QVariant height = widget->property(kCharacterHeightProperty);
    if (!height.isValid()) return;
    widget->setFont(WithCharacterHeight(widget->font(), height.toInt()));
  };
  apply(root);
  for (QWidget* child : root->findChildren<QWidget*>()) apply(child);
}

}  // namespace tessaplex
