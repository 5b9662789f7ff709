// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/program_icon.h"

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitHelpWindowResources() { Q_INIT_RESOURCE(help_windows); }

namespace tessaplex {

void UseHelpWindowResources() {
  // The static's initialiser runs once, however often this is called; the comma turns the void
  // call into a value.
  static const bool done = (InitHelpWindowResources(), true);
  (void)done;
}

QIcon ProgramIcon() {
  // The files below are found only once the resources are registered.
  UseHelpWindowResources();
  QIcon icon;
  icon.addFile(QStringLiteral(":/tessaplex/icon32.png"), QSize(32, 32));
  icon.addFile(QStringLiteral(":/tessaplex/icon64.png"), QSize(64, 64));
  icon.addFile(QStringLiteral(":/tessaplex/icon128.png"), QSize(128, 128));
  return icon;
}

}  // namespace tessaplex
