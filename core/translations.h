// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts in German, for both programs: the file dialogs' and the
// command-line parser's messages.

class QCoreApplication;

namespace tessaplex {

// Loads Qt's German translation (qtbase_de from Qt's translations folder)
// into `app`. Returns false, and leaves Qt's texts English, when it is not
// installed.
bool InstallGermanTranslations(QCoreApplication& app);

}  // namespace tessaplex
