#include "windows/HelpWindowFrame.h"

#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPalette>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <cmath>

#include "windows/ProgramIcon.h"

namespace tessaplex::help {

void UseHelpWindowFrame(QDialog* window) {
  window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint);
  window->setFixedSize(window->size());
  window->setSizeGripEnabled(false);
  window->setWindowIcon(ProgramIcon());
}

void UseTitleBarBackground(QWidget* window) {
  QPalette palette = window->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Active, QPalette::Highlight));
  window->setPalette(palette);
}

bool IsClosingKey(const QKeyEvent* event) {
  return event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
         event->key() == Qt::Key_Enter || event->matches(QKeySequence::Cancel);
}

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (screen == nullptr) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

void ApplyCharacterHeights(QWidget* root) {
  auto apply = [](QWidget* widget) {
    bool ok = false;
    const int height = widget->property("characterHeight").toInt(&ok);
    if (!ok || height <= 0) return;
    QFont font = widget->font();
    font.setPixelSize(height);
    widget->setFont(font);
  };
  apply(root);
  for (QWidget* child : root->findChildren<QWidget*>()) apply(child);
}

int PointsToPixels(int points, double dots_per_inch) {
  return static_cast<int>(std::lround(points * dots_per_inch / 72.0));
}

}  // namespace tessaplex::help
