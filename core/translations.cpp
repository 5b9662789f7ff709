// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstddef>

namespace tessaplex {

// The compiled tessaplex_de.ts (built by core/CMakeLists.txt).
extern const unsigned char kProgramTexts[];
// Needed beside the array because its declaration has no bound, so sizeof cannot be applied to it
// here.
extern const std::size_t kProgramTexts_size;

QLocale GermanLocale() { return QLocale(QLocale::German, QLocale::Germany); }

bool InstallGermanTranslations(QCoreApplication& app) {
  // `app` owns the translator as its parent, so an installed one lives as long as the application.
  auto* qt = new QTranslator(&app);
  const bool qt_loaded = qt->load(GermanLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (qt_loaded) {
    app.installTranslator(qt);
  } else {
    delete qt;
  }
  // Installed last, so it is asked first.
  auto* own = new QTranslator(&app);
  // QTranslator does not copy this data but reads from it at each lookup, so the array must
  // outlive the translator; its static storage ensures that.
  if (own->load(kProgramTexts, static_cast<int>(kProgramTexts_size))) {
    app.installTranslator(own);
  } else {
    delete own;
  }
  return qt_loaded;
}

}  // namespace tessaplex
