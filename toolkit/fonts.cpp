#include "toolkit/fonts.h"

#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>

namespace tessaplex {

void InstallFontSubstitutes() {
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                             {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                             {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
  QFont::insertSubstitutions(QStringLiteral("Kids"), {QStringLiteral("Comic Neue")});
}

void ApplyCharacterHeights(QWidget* root) {
  auto apply = [](QWidget* widget) {
    const QVariant height = widget->property(kCharacterHeightProperty);
    if (!height.isValid()) return;
    QFont font = widget->font();
    font.setPixelSize(height.toInt());
    widget->setFont(font);
  };
  apply(root);
  for (QWidget* child : root->findChildren<QWidget*>()) apply(child);
}

}  // namespace tessaplex
