// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's German, for both programs: Qt's own texts in German (the
// file dialogs, the context menus of the fields, the command-line parser's
// messages), with the program's "du" over the few that Qt's German says
// with "Sie", and the German locale for what Qt formats itself (sizes and
// dates in the file dialog).

#include <QLocale>

class QCoreApplication;

namespace tessaplex {

// The locale of the program's German texts: German as written in Germany.
[[nodiscard]] QLocale GermanLocale();

// Loads Qt's German translations for every Qt module the program uses (the
// catalogue "qtbase_de" from Qt's translations folder: Core, Gui and
// Widgets are all in Qt's base; the meta-catalogue "qt_de" would also ask
// for modules that the Windows package does not ship) into `app`, then the
// program's own texts over them. Returns false when Qt's catalogue is not installed: Qt's texts
// then stay English, and the program's own are loaded all the same.
bool InstallGermanTranslations(QCoreApplication& app);

}  // namespace tessaplex
