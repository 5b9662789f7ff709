// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/help_window_frame.h"

#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPalette>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <cmath>

#include "toolkit/fonts.h"
#include "toolkit/window_placement.h"
#include "windows/program_icon.h"

namespace tessaplex::help {
namespace {

// Watches a help window: swallows the keys that would close it and centres
// it each time it is shown.
class HelpWindowBehaviour : public QObject {
 public:
  using QObject::QObject;

  // Returning true ends the key press here, before the dialog's own handler can close the window.
  // The show event is only used as a cue and passed on with false, so the dialog still handles it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && IsClosingKey(static_cast<QKeyEvent*>(event))) {
      event->accept();
      return true;
    }
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      CentreOnScreen(static_cast<QWidget*>(watched));
    }
    return false;
  }
};

}  // namespace

void UseHelpWindowFrame(QDialog* window) {
  // CustomizeWindowHint drops the default title bar hints, so each part that is wanted has to be
  // named.
  window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  window->setFixedSize(window->size());
  window->setSizeGripEnabled(false);
  window->setWindowIcon(ProgramIcon());
  // The window owns the filter and deletes it with itself. Each call adds another filter.
  window->installEventFilter(new HelpWindowBehaviour(window));
}

void UseTitleBarBackground(QWidget* window) {
  QPalette palette = window->palette();
  // The colour is read from the active group but set for all groups, so the background stays the
  // same when the window loses the focus.
  palette.setColor(QPalette::Window, palette.color(QPalette::Active, QPalette::Highlight));
  window->setPalette(palette);
}

bool IsClosingKey(const QKeyEvent* event) {
  return event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->matches(QKeySequence::Cancel);
}

int PointsToPixels(int points, double dots_per_inch) {
  return static_cast<int>(std::lround(points * dots_per_inch / 72.0));
}

void PrepareHelpWindow() { UseHelpWindowResources(); }

void FinishHelpWindow(QDialog* window, Background background) {
  ApplyCharacterHeights(window);
  if (background == Background::kTitleBar) UseTitleBarBackground(window);
  // Comes last because it fixes the size the window has at this moment.
  UseHelpWindowFrame(window);
}

}  // namespace tessaplex::help
