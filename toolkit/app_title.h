// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application title: the text of the taskbar button and the caption of
// plain messages and of the error box. The program sets no title of its
// own; it follows from the name of the executable.

#include <QString>

namespace tessaplex {

// The title for an executable at `path`: the name after the last folder
// separator ("/" or "\"), cut before its first ".", every character after
// the first in lower case (accented capitals too); the first character is
// left as it is. An empty name, or one that starts with ".", gives "".
QString ApplicationTitleOf(const QString& path);

// The title of the running program, from QCoreApplication's executable
// path; "" before the application object exists.
QString ApplicationTitle();

}  // namespace tessaplex
