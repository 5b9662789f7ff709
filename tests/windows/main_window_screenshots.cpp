// SPDX-License-Identifier: GPL-3.0-or-later
// Saves pictures of the main window and of each kind of box into the
// folder given as the first argument (build*/screenshots), for looking at
// the layout beside the window's geometry. Not a test: run it by hand.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>

#include "core/translations.h"
#include "engine/defaults.h"
#include "toolkit/fonts.h"
#include "toolkit/input_box.h"
#include "toolkit/message_box.h"
#include "windows/Morvel2.h"

namespace {

// Grabs the first visible dialog into `file`, then closes it.
void GrabNextDialog(const QString& file) {
  QTimer::singleShot(200, [file] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QDialog*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      dialog->grab().save(file);
      dialog->reject();
      return;
    }
  });
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tessaplex::InstallFontSubstitutes();
  tessaplex::InstallGermanTranslations(app);
  const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
  QDir().mkpath(folder.path());

  tessaplex::TMorvel window;
  window.show();
  QApplication::processEvents();
  window.grab().save(folder.filePath("main-window.png"));

  GrabNextDialog(folder.filePath("box-bestaetigung.png"));
  tessaplex::ShowMessageBox(&window, tessaplex::BoxKind::kConfirmation, "Willst du wirklich beenden?",
                            tessaplex::kButtonJa | tessaplex::kButtonNein);
  GrabNextDialog(folder.filePath("box-information.png"));
  tessaplex::ShowMessageBox(&window, tessaplex::BoxKind::kInformation, "Herr Vigenére verabschiedet sich.",
                            tessaplex::kButtonOk);
  GrabNextDialog(folder.filePath("box-warnung.png"));
  tessaplex::ShowMessageBox(&window, tessaplex::BoxKind::kWarning, "Die Datei wurde nicht gespeichert!",
                            tessaplex::kButtonOk);
  GrabNextDialog(folder.filePath("box-fehler.png"));
  tessaplex::ShowMessageBox(&window, tessaplex::BoxKind::kError, "Es wurde keine Datei gewählt!", tessaplex::kButtonOk);
  GrabNextDialog(folder.filePath("plain-message.png"));
  tessaplex::ShowPlainMessage(&window, "QWERTZUIOPASDFGHJKLYXCVBNM\rMNBVCXYLKJHGFDSAPOIUZTREWQ");
  GrabNextDialog(folder.filePath("input-box.png"));
  QString text = QString::fromLatin1(tessaplex::kDefaultStartNumberText.data(),
                                     static_cast<qsizetype>(tessaplex::kDefaultStartNumberText.size()));
  tessaplex::InputQuery(&window, "Zufallsalfabet", "Gib die Startzahl ein", text);
  GrabNextDialog(folder.filePath("box-eingabefehler.png"));
  tessaplex::ShowUnownedErrorBox("Eingabefehler", "Du hast kein Schlüsselwort eingegeben!");
  // That box returns at once: the event loop runs until it is grabbed.
  // exit, not quit: quit would ask the main window to close, and it asks first.
  QTimer::singleShot(400, &app, [] { QCoreApplication::exit(0); });
  return QApplication::exec();
}
