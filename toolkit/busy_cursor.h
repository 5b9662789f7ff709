// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shows the busy cursor over the program while an object of this class
// lives: for the long part of a command (a large text being read,
// transformed or written), never while a box or dialog waits for the user.

#include <QCursor>
#include <QGuiApplication>

namespace tessaplex {

class BusyCursor {
 public:
  BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace tessaplex
