// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's entry: sets up the toolkit, creates the main window
// and the three help windows, and runs the event loop until the close of
// the main window is confirmed.

#include <QApplication>
#include <QDialog>
#include <QSessionManager>
#include <QTimer>

#include "core/text_file.h"
#include "core/translations.h"
#include "toolkit/fonts.h"
#include "toolkit/hint_timing.h"
#include "windows/About.h"
#include "windows/HilfeRegeln.h"
#include "windows/Info.h"
#include "windows/Morvel2.h"
#include "windows/program_icon.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setWindowIcon(tessaplex::ProgramIcon());
  // Lets the desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tessaplex.Tessaplex"));
  tessaplex::InstallHintTiming(app);
  tessaplex::InstallFontSubstitutes();
  tessaplex::InstallGermanTranslations(app);
  // A save beyond a file size limit then fails with a message instead of
  // ending the program with the session's texts.
  tessaplex::IgnoreFileSizeLimitSignal();
  // Ctrl+C, SIGTERM and SIGHUP leave no temporary file of a save behind.
  tessaplex::HandleTerminationSignals();

  tessaplex::TMorvel morvel;

  // help windows
  tessaplex::TInfoBox info_box(&morvel);
  tessaplex::TRegelnBox regeln_box(&morvel);
  tessaplex::TAutor autor(&morvel);
  info_box.setAuthorWindow(&autor);
  morvel.setHelpWindows(&info_box, &regeln_box);
  // end of help windows

#ifndef QT_NO_SESSIONMANAGER
  // Logging off asks the same question as closing the window; any answer
  // but Ja refuses the end of the session.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &morvel, [&morvel](QSessionManager& manager) {
    if (manager.allowsInteraction()) {
      const bool confirmed = morvel.ConfirmEnd();
      if (!confirmed) manager.cancel();
      manager.release();
      if (confirmed) QTimer::singleShot(0, &morvel, &QWidget::close);
    }
  });
#endif

  morvel.show();
  app.exec();
  return 0;
}
