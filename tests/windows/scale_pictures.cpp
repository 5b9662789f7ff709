// SPDX-License-Identifier: GPL-3.0-or-later
// Saves pictures of the windows at twice the screen scale for docs/accessibility.md,
// rendered on the offscreen platform with the fonts the program substitutes
// at start:
//   scale_pictures <folder>
// writes main-window-scale2.png, box-scale2.png, input-box-scale2.png,
// anleitung-scale2.png, info-scale2.png and autor-scale2.png into <folder>.
// QT_SCALE_FACTOR, when set, chooses another scale.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <cstdio>

#include "toolkit/fonts.h"
#include "toolkit/input_box.h"
#include "toolkit/message_box.h"
#include "windows/About.h"
#include "windows/HilfeRegeln.h"
#include "windows/Info.h"
#include "windows/Morvel2.h"

namespace {

bool Save(QWidget& window, const QString& path) {
  window.show();
  QApplication::processEvents();
  const bool ok = window.grab().save(path, "PNG");
  window.hide();
  if (!ok) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return ok;
}

// Saves the first visible dialog into `path` once it is up, then closes it.
void SaveNextDialog(const QString& path, bool& ok) {
  QTimer::singleShot(200, [path, &ok] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QDialog*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      ok = dialog->grab().save(path, "PNG") && ok;
      dialog->reject();
      return;
    }
    ok = false;
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "2");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  tessaplex::InstallFontSubstitutes();
  const QString folder = QString::fromLocal8Bit(argv[1]);

  tessaplex::TMorvel morvel;
  tessaplex::TRegelnBox regeln;
  tessaplex::TInfoBox info;
  tessaplex::TAutor autor;
  bool ok = Save(morvel, folder + "/main-window-scale2.png") && Save(regeln, folder + "/anleitung-scale2.png") &&
            Save(info, folder + "/info-scale2.png") && Save(autor, folder + "/autor-scale2.png");

  morvel.show();
  SaveNextDialog(folder + "/box-scale2.png", ok);
  tessaplex::ShowMessageBox(&morvel, tessaplex::BoxKind::kConfirmation, QStringLiteral("Willst du wirklich beenden?"),
                            tessaplex::kButtonJa | tessaplex::kButtonNein);
  SaveNextDialog(folder + "/input-box-scale2.png", ok);
  QString text = QStringLiteral("5");
  (void)tessaplex::InputQuery(&morvel, QStringLiteral("Zufallsalfabet"), QStringLiteral("Gib die Startzahl ein"), text);
  return ok ? 0 : 1;
}
