// SPDX-License-Identifier: GPL-3.0-or-later
// Saves pictures of the instructions, about and author windows for the
// README, rendered on the offscreen platform with the fonts the program
// substitutes at start:
//   help_windows_pictures <folder>
// writes anleitung.png, info.png and autor.png into <folder>.
#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QPixmap>
#include <cstdio>

#include "toolkit/fonts.h"
#include "windows/About.h"
#include "windows/HilfeRegeln.h"
#include "windows/Info.h"

using tessaplex::TAutor;
using tessaplex::TInfoBox;
using tessaplex::TRegelnBox;

namespace {

bool Save(QDialog& window, const QString& path) {
  window.show();
  QApplication::processEvents();
  const bool ok = window.grab().save(path, "PNG");
  window.hide();
  if (!ok) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  // The installed stand-ins for the fonts the forms name, as the program
  // sets them up.
  tessaplex::InstallFontSubstitutes();

  const QString folder = QString::fromLocal8Bit(argv[1]);
  TRegelnBox regeln;
  TInfoBox info;
  TAutor autor;
  const bool ok =
      Save(regeln, folder + "/anleitung.png") && Save(info, folder + "/info.png") && Save(autor, folder + "/autor.png");
  return ok ? 0 : 1;
}
