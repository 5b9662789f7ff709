// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/wrapping_field.h"

#include <QMimeData>

#include "toolkit/field_text.h"

namespace tessaplex {

void WrappingField::insertFromMimeData(const QMimeData* source) {
  if (!FitsOrSays(source)) return;
  if (source->hasText() && lineWrapMode() != NoWrap && wordWrapMode() != QTextOption::WrapAnywhere &&
      WrapModeFor(LongestWord(source->text()), width()) == QTextOption::WrapAnywhere) {
    setWordWrapMode(QTextOption::WrapAnywhere);
  }
  QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace tessaplex
