// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/wrapping_field.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include "toolkit/field_text.h"
#include "toolkit/soft_rows.h"

namespace tessaplex {
namespace {

bool AtSoftEdgeBefore(const QTextCursor& cursor) { return cursor.atBlockStart() && StartsSoftRow(cursor.block()); }
bool AtSoftEdgeAfter(const QTextCursor& cursor) { return cursor.atBlockEnd() && StartsSoftRow(cursor.block().next()); }

}  // namespace

void WrappingField::AboutToInsert(const QString& text) {
  if (lineWrapMode() != NoWrap && wordWrapMode() != QTextOption::WrapAnywhere &&
      WrapModeFor(LongestWord(text), width()) == QTextOption::WrapAnywhere) {
    setWordWrapMode(QTextOption::WrapAnywhere);
  }
}

void WrappingField::Inserted(int from, int to) { HardenBreaks(*document(), from, to); }

bool WrappingField::KeyAtSoftEdge(QKeyEvent* event) {
  QTextCursor cursor = textCursor();
  const bool plain = !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
  if (event->key() == Qt::Key_Backspace && plain && !cursor.hasSelection() && AtSoftEdgeBefore(cursor)) {
    // Joining the rows changes no text; then the character before goes.
    cursor.beginEditBlock();
    while (AtSoftEdgeBefore(cursor)) cursor.deletePreviousChar();
    if (!cursor.atStart()) cursor.deletePreviousChar();
    cursor.endEditBlock();
  } else if (event->matches(QKeySequence::Delete) && !cursor.hasSelection() && AtSoftEdgeAfter(cursor)) {
    cursor.beginEditBlock();
    while (AtSoftEdgeAfter(cursor)) cursor.deleteChar();
    if (!cursor.atEnd()) cursor.deleteChar();
    cursor.endEditBlock();
  } else if (event->matches(QKeySequence::MoveToNextChar) || event->matches(QKeySequence::SelectNextChar)) {
    if (!AtSoftEdgeAfter(cursor) || (cursor.hasSelection() && event->matches(QKeySequence::MoveToNextChar))) {
      return false;
    }
    const auto mode = event->matches(QKeySequence::SelectNextChar) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    while (AtSoftEdgeAfter(cursor)) cursor.movePosition(QTextCursor::NextCharacter, mode);
    cursor.movePosition(QTextCursor::NextCharacter, mode);
  } else if (event->matches(QKeySequence::MoveToPreviousChar) || event->matches(QKeySequence::SelectPreviousChar)) {
    if (!AtSoftEdgeBefore(cursor) || (cursor.hasSelection() && event->matches(QKeySequence::MoveToPreviousChar))) {
      return false;
    }
    const auto mode =
        event->matches(QKeySequence::SelectPreviousChar) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    while (AtSoftEdgeBefore(cursor)) cursor.movePosition(QTextCursor::PreviousCharacter, mode);
    cursor.movePosition(QTextCursor::PreviousCharacter, mode);
  } else {
    return false;
  }
  setTextCursor(cursor);
  ensureCursorVisible();
  event->accept();
  return true;
}

void WrappingField::keyPressEvent(QKeyEvent* event) {
  if (KeyAtSoftEdge(event)) return;
  // A key that edits may split a row with a typed break, which is a line
  // break; an undo or redo brings back the rows as they were.
  const bool history = event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
  const int revision = document()->revision();
  const int from = textCursor().selectionStart();
  TextField::keyPressEvent(event);
  if (!history && document()->revision() != revision) HardenBreaks(*document(), from, textCursor().position());
}

QMimeData* WrappingField::createMimeDataFromSelection() const {
  bool crosses_soft_edge = false;
  QString text = SelectedFieldUnicode(textCursor(), &crosses_soft_edge);
  if (!crosses_soft_edge) return TextField::createMimeDataFromSelection();
  auto* data = new QMimeData;
  data->setText(text);
  return data;
}

}  // namespace tessaplex
