// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/wrapping_field.h"

#include "toolkit/field_text.h"

namespace tessaplex {

void WrappingField::AboutToInsert(const QString& text) {
  if (lineWrapMode() != NoWrap && wordWrapMode() != QTextOption::WrapAnywhere &&
      WrapModeFor(LongestWord(text), width()) == QTextOption::WrapAnywhere) {
    setWordWrapMode(QTextOption::WrapAnywhere);
  }
}

}  // namespace tessaplex
