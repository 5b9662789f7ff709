// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/text_field.h"

#include <QMimeData>

#include "engine/defaults.h"
#include "engine/messages.h"
#include "toolkit/error_box.h"
#include "toolkit/field_text.h"

namespace tessaplex {

bool TextField::FitsOrSays(const QMimeData* source) {
  if (!source->hasText()) return true;
  const std::size_t kept = FieldTextSize(*this) - FieldTextSize(textCursor().selectedText());
  if (kept + FieldTextSize(source->text()) <= kFieldCapacity) return true;
  ShowErrorBox(messages::Windows1252Of(messages::kTextTooLong));
  return false;
}

void TextField::insertFromMimeData(const QMimeData* source) {
  if (FitsOrSays(source)) QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace tessaplex
