// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/key_strip.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

namespace tessaplex {

// Paints a key as square cells and turns mouse, keyboard and wheel input into signals. A new
// position is taken over at once in Choose and then reported, while a letter step is only reported
// and shows up when setKey brings the changed key. Both setKey and Choose clamp the position,
// repaint and renew the text for screen readers. setKey emits nothing, so it can be called in
// answer to either signal without a loop.
KeyStrip::KeyStrip(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  QFont bigger = font();
  bigger.setPixelSize(20);
  bigger.setBold(true);
  setFont(bigger);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  Announce();
}

void KeyStrip::setKey(const QString& key, int position) {
  key_ = key;
  position_ = key_.isEmpty() ? 0 : std::clamp(position, 0, static_cast<int>(key_.size()) - 1);
  // The size hint grows with the key's length, so the layout has to ask for it again.
  updateGeometry();
  update();
  Announce();
}

void KeyStrip::Announce() {
  QString where;
  if (!key_.isEmpty()) {
    where = QStringLiteral("Spalte %1 von %2: %3. ").arg(position_ + 1).arg(key_.size()).arg(key_.at(position_));
  }
  setAccessibleDescription(where + QStringLiteral("Links und rechts wählen die Spalte, auf und ab ihren Buchstaben."));
}

int KeyStrip::CellWidth() const { return fontMetrics().height() + 8; }

QSize KeyStrip::sizeHint() const {
  // An empty key still takes the room of one cell. With cells 32 wide, 5 characters ask for 162 x
  // 36.
  return {CellWidth() * std::max<int>(static_cast<int>(key_.size()), 1) + 2, CellWidth() + 4};
}

QSize KeyStrip::minimumSizeHint() const { return {CellWidth() + 2, CellWidth() + 4}; }

void KeyStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int w = CellWidth();
  for (int i = 0; i < key_.size(); ++i) {
    const QRect cell(1 + i * w, 2, w - 2, w - 2);
    const bool chosen = i == position_;
    painter.fillRect(cell, chosen ? palette().color(QPalette::Highlight) : palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel pen draws a pixel beyond the rectangle's width and height, so it is shrunk to
    // keep the border inside the cell.
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
    painter.setPen(chosen ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::Text));
    painter.drawText(cell, Qt::AlignCenter, QString(key_[i]));
  }
  if (hasFocus() && !key_.isEmpty()) {
    QPen pen(palette().color(QPalette::Highlight));
    pen.setWidth(2);
    painter.setPen(pen);
    painter.drawRect(QRect(1 + position_ * w, 2, w - 2, w - 2).adjusted(-1, -1, 0, 0));
  }
}

void KeyStrip::Choose(int position) {
  if (key_.isEmpty()) return;
  position = std::clamp(position, 0, static_cast<int>(key_.size()) - 1);
  // Nothing is reported when clamping leads back to the same cell, as with Left on the first one.
  if (position == position_) return;
  position_ = position;
  update();
  Announce();
  emit positionChosen(position_);
}

void KeyStrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  setFocus(Qt::MouseFocusReason);
  // Takes off the left margin that paintEvent leaves: with cells 32 wide, x = 70 gives 69 / 32 =
  // cell 2. The gap after a cell counts as part of it.
  const int cell = static_cast<int>(event->position().x() - 1) / CellWidth();
  if (cell >= 0 && cell < key_.size()) Choose(cell);
}

void KeyStrip::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
      Choose(position_ - 1);
      break;
    case Qt::Key_Right:
      Choose(position_ + 1);
      break;
    case Qt::Key_Home:
      Choose(0);
      break;
    case Qt::Key_End:
      // An empty key gives -1 here, which Choose turns away.
      Choose(static_cast<int>(key_.size()) - 1);
      break;
    case Qt::Key_Up:
      if (!key_.isEmpty()) emit letterStepped(position_, +1);
      break;
    case Qt::Key_Down:
      if (!key_.isEmpty()) emit letterStepped(position_, -1);
      break;
    default:
      // Other keys go to the base class and skip the accept below, so that a parent can still use
      // them, such as Escape in a dialog.
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

void KeyStrip::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0 || key_.isEmpty()) return QWidget::wheelEvent(event);
  // One wheel event is one step, however large its delta.
  emit letterStepped(position_, delta > 0 ? +1 : -1);
  event->accept();
}

}  // namespace tessaplex
