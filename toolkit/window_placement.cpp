// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/window_placement.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>

namespace tessaplex {
namespace {

// A scroll area that asks for all its contents want (QScrollArea caps its
// wish at a few dozen lines of text) and may be made as small as a scroll
// bar allows.
class ContentsArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;

  QSize sizeHint() const override {
    if (widget() == nullptr) return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + QSize(frame, frame);
  }
  QSize minimumSizeHint() const override { return {100, 100}; }
};

}  // namespace

QScreen* ScreenOf(const QWidget* window) {
  if (window->windowHandle() != nullptr && window->screen() != nullptr) return window->screen();
  if (const QWidget* owner = window->parentWidget()) {
    if (owner->window()->screen() != nullptr) return owner->window()->screen();
  }
  return QGuiApplication::primaryScreen();
}

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = ScreenOf(window);
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // The frame the window system draws around the window (none known
  // before the window is first shown).
  const QRect frame_now = window->frameGeometry();
  const QSize frame = frame_now.size() - window->size();
  const QSize room = area.size() - frame;
  if (window->width() > room.width() || window->height() > room.height()) {
    window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
  }
  QRect placed(QPoint(), window->size() + frame);
  placed.moveCenter(area.center());
  placed.moveLeft(std::max(placed.left(), area.left()));
  placed.moveTop(std::max(placed.top(), area.top()));
  window->move(placed.topLeft());
}

void ScrollContents(QWidget* window) {
  auto* outer = qobject_cast<QBoxLayout*>(window->layout());
  if (outer == nullptr) return;
  // The window's layout moves, item by item, into a new one of the same
  // direction, margins and spacing on the scrolled contents.
  auto* contents = new QWidget;
  contents->setObjectName(QStringLiteral("Inhalt"));
  auto* inner = new QBoxLayout(outer->direction());
  inner->setContentsMargins(outer->contentsMargins());
  inner->setSpacing(outer->spacing());
  while (outer->count() > 0) {
    const int stretch = outer->stretch(0);
    QLayoutItem* item = outer->takeAt(0);
    if (QWidget* widget = item->widget()) {
      inner->addWidget(widget, stretch, item->alignment());
      delete item;
    } else if (QLayout* layout = item->layout()) {
      inner->addLayout(layout, stretch);
    } else {
      inner->addItem(item);
      inner->setStretch(inner->count() - 1, stretch);
    }
  }
  contents->setLayout(inner);
  auto* area = new ContentsArea(window);
  area->setObjectName(QStringLiteral("Rollbereich"));
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setFocusPolicy(Qt::NoFocus);
  area->setWidget(contents);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(area);
}

}  // namespace tessaplex
