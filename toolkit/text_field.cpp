// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/text_field.h"

#include <QMimeData>

#include "engine/defaults.h"
#include "engine/messages.h"
#include "toolkit/error_box.h"
#include "toolkit/field_text.h"

namespace tessaplex {

void TextField::insertFromMimeData(const QMimeData* source) {
  if (source->hasText()) {
    const QString text = source->text();
    const std::size_t kept = FieldTextSize(*this) - FieldTextSize(textCursor().selectedText());
    if (kept + FieldTextSize(text) > kFieldCapacity) {
      ShowErrorBox(messages::Windows1252Of(messages::kTextTooLong));
      return;
    }
    AboutToInsert(text);
  }
  QPlainTextEdit::insertFromMimeData(source);
}

void TextField::AboutToInsert(const QString&) {}

}  // namespace tessaplex
