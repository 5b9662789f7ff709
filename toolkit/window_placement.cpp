// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/window_placement.h"

#include <QScreen>
#include <QWidget>

namespace tessaplex {

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (screen == nullptr) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

}  // namespace tessaplex
