// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program writes a file dialog's file types as one string of
// description and pattern pairs, every part separated from the next by a
// vertical bar: "TextDateien (*.txt)|*.txt|Alle (*.*)|*.*". Qt's dialog
// wants one name filter per type instead.

#include <QString>
#include <QStringList>

namespace tessaplex {

// The Qt name filters of a filter string in the program's form, one per
// description and pattern pair, in order. Each is the description followed
// by its patterns in parentheses, "TextDateien (*.txt) (*.txt)", for a
// dialog with QFileDialog::HideNameFilterDetails, which shows only the
// description and matches by the patterns. Blanks around a pattern are not
// part of it; several patterns are separated by ";" (or blanks); "*.*"
// means every file, as "*", and so does an empty pattern. A description
// without a pattern at the end is dropped. An empty string gives no filters. Never fails.
QStringList NameFiltersFromProgramFilter(const QString& filter);

}  // namespace tessaplex
