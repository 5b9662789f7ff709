// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/text_field.h"

#include <QMimeData>

#include "engine/defaults.h"
#include "engine/messages.h"
#include "toolkit/error_box.h"
#include "toolkit/field_text.h"
#include "toolkit/soft_rows.h"

namespace tessaplex {

void TextField::insertFromMimeData(const QMimeData* source) {
  if (source->hasText()) {
    const QString text = source->text();
    const std::size_t kept = FieldTextSize(*this) - FieldTextSize(SelectedFieldUnicode(textCursor()));
    if (kept + FieldTextSize(text) > kFieldCapacity) {
      ShowErrorBox(messages::Windows1252Of(messages::kTextTooLong));
      return;
    }
    AboutToInsert(text);
  }
  const int from = textCursor().selectionStart();
  QPlainTextEdit::insertFromMimeData(source);
  Inserted(from, textCursor().position());
}

void TextField::AboutToInsert(const QString&) {}

void TextField::Inserted(int, int) {}

}  // namespace tessaplex
