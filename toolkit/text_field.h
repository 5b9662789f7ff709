// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text field that never holds more field text than a file of the
// program may: kFieldCapacity bytes, as FieldText would give them. Opening
// a file refuses a longer text; so does pasting or dropping into the field,
// so every text the window writes it can read back.

#include <QPlainTextEdit>

namespace tessaplex {

class TextField : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  // Inserts a pasted or dropped text, or, when the field's text would
  // then be longer than kFieldCapacity bytes, shows the error box "Text
  // überschreitet Memo-Kapazität." and changes nothing.
  void insertFromMimeData(const QMimeData* source) final;

  // Called with a pasted or dropped text that fits, just before it is
  // inserted. Does nothing here.
  virtual void AboutToInsert(const QString& text);
  // Called after a pasted or dropped text was inserted from position
  // `from` to `to` - 1. Does nothing here.
  virtual void Inserted(int from, int to);
};

}  // namespace tessaplex
