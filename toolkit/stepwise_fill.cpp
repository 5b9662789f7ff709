// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/stepwise_fill.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>
#include <string_view>
#include <utility>

#include "toolkit/app_title.h"
#include "toolkit/busy_cursor.h"
#include "toolkit/field_text.h"

namespace tessaplex {
namespace {

// How long the work runs before the progress box shows.
constexpr int kShowProgressAfterMs = 1000;

// The end of the piece that starts at `at`: about kFillPiece bytes on,
// never between the CR and the LF of one break.
std::size_t PieceEnd(std::string_view text, std::size_t at) {
  std::size_t end = std::min(text.size(), at + kFillPiece);
  if (end < text.size() && text[end - 1] == '\r' && text[end] == '\n') ++end;
  return end;
}

// Removes the characters from `from` to the end (or, with `to`, to `to`)
// of the document, outside its undo history.
void Remove(QTextDocument& document, int from, int to) {
  QTextCursor cursor(&document);
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
}

}  // namespace

StepwiseFill::StepwiseFill(QString label, QWidget* parent) : label_(std::move(label)), parent_(parent) {}

bool StepwiseFill::Run(QPlainTextEdit& field, std::string text) {
  std::optional<BusyCursor> busy(std::in_place);
  if (text.size() <= kOneStepFill || field.lineWrapMode() != QPlainTextEdit::NoWrap) {
    SetFieldText(field, std::move(text));
    return true;
  }
  // The new text goes after the old one, in a paragraph of its own; the old
  // text goes only once the new one is complete, and the new one goes
  // again when the fill is cancelled.
  QTextDocument& document = *field.document();
  document.setUndoRedoEnabled(false);  // a copy of every piece in the history would double the memory
  QTextCursor cursor(&document);
  cursor.movePosition(QTextCursor::End);
  const int old_end = cursor.position();
  if (!document.isEmpty()) cursor.insertBlock();
  const int new_start = cursor.position();

  QProgressDialog progress(label_, QStringLiteral("Abbrechen"), 0, static_cast<int>(text.size()), parent_);
  progress.setWindowTitle(ApplicationTitle());
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(kShowProgressAfterMs);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.setValue(0);

  bool complete = true;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = PieceEnd(text, at);
    cursor.insertText(FieldParagraphs(std::string_view(text).substr(at, end - at)));
    at = end;
    progress.setValue(static_cast<int>(at));
    if (progress.isVisible()) busy.reset();  // the box shows the work now
    // Until the box shows and blocks the window, keys and clicks wait, so
    // that no command and no edit runs on the field meanwhile.
    QCoreApplication::processEvents(progress.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    if (cancelled_ || progress.wasCanceled()) {
      complete = false;
      break;
    }
  }
  std::string().swap(text);
  if (complete) {
    Remove(document, 0, new_start);
  } else {
    cursor.movePosition(QTextCursor::End);
    Remove(document, old_end, cursor.position());
  }
  document.setUndoRedoEnabled(true);
  if (complete) {
    // As after a text set in one step: the cursor and the view at the start.
    field.moveCursor(QTextCursor::Start);
    field.horizontalScrollBar()->setValue(0);
    field.verticalScrollBar()->setValue(0);
    document.setModified(false);
  }
  return complete;
}

}  // namespace tessaplex
