// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/stepwise_fill.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "toolkit/app_title.h"
#include "toolkit/field_text.h"
#include "toolkit/soft_rows.h"

namespace tessaplex {
namespace {

// How long the work runs before the progress box shows.
constexpr int kShowProgressAfterMs = 1000;

// The end of the piece of `text` that starts at `at`: the end of the
// paragraph in which the piece reaches kFillPiece characters. Each piece
// ends with whole paragraphs, so that none is added to a paragraph the
// field has laid out already (which would lay out that growing paragraph
// again with every piece).
qsizetype PieceEnd(const QString& text, qsizetype at) {
  if (text.size() - at <= static_cast<qsizetype>(kFillPiece)) return text.size();
  const qsizetype paragraph_end = text.indexOf(u'\n', at + static_cast<qsizetype>(kFillPiece) - 1);
  return paragraph_end < 0 ? text.size() : paragraph_end + 1;
}

// The numbers of `content`'s soft rows from `*next` on, counted in the
// document where its first paragraph is `first`, that are below `below`;
// `*next` moves past them.
std::vector<int> RowsBelow(const FieldContent& content, int first, int below, std::size_t* next) {
  std::vector<int> rows;
  for (; *next < content.soft_rows.size() && first + content.soft_rows[*next] < below; ++*next) {
    rows.push_back(first + content.soft_rows[*next]);
  }
  return rows;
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

std::unique_ptr<QProgressDialog> StepwiseFill::MakeProgress() const {
  auto progress = std::make_unique<QProgressDialog>(label_, QStringLiteral("Abbrechen"), 0, 0, parent_);
  progress->setWindowTitle(ApplicationTitle());
  progress->setWindowModality(Qt::WindowModal);
  progress->setMinimumDuration(kShowProgressAfterMs);
  progress->setAutoClose(false);
  progress->setAutoReset(false);
  progress->setValue(0);  // starts the clock of the minimum duration
  return progress;
}

void StepwiseFill::TurnEventLoop(const QProgressDialog& progress, bool wait) {
  // Until the box shows and blocks the window, keys and clicks wait, so
  // that no command and no edit runs on the field meanwhile.
  QEventLoop::ProcessEventsFlags flags =
      progress.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
  if (wait) flags |= QEventLoop::WaitForMoreEvents;
  QCoreApplication::processEvents(flags);
}

bool StepwiseFill::Run(QPlainTextEdit& field, std::string text) {
  if (text.size() <= kOneStepFill) {
    BusyCursor busy;
    SetFieldText(field, std::move(text));
    return true;
  }
  // Converted on another thread, while the window answers.
  return Run(field, [text = std::move(text)]() mutable { return std::move(text); });
}

// What the other thread of Run(field, make) gives back: the text, or for a
// text to be filled in pieces its content; or what `make` threw.
struct StepwiseFill::FieldContentOrText {
  std::string text;
  std::optional<FieldContent> content;
  std::exception_ptr error;
};

bool StepwiseFill::Run(QPlainTextEdit& field, std::function<std::string()> make) {
  std::optional<BusyCursor> busy(std::in_place);
  const std::unique_ptr<QProgressDialog> progress = MakeProgress();
  QFutureWatcher<std::shared_ptr<FieldContentOrText>> watcher;
  bool made = false;
  QObject::connect(&watcher, &QFutureWatcherBase::finished, [&made] { made = true; });
  watcher.setFuture(QtConcurrent::run([make = std::move(make), shape = ShapeOf(field)] {
    auto result = std::make_shared<FieldContentOrText>();
    try {
      result->text = make();
      if (result->text.size() > kOneStepFill) {
        result->content = FieldContentFor(shape, result->text);
        std::string().swap(result->text);
      }
    } catch (...) {
      result->error = std::current_exception();
    }
    return result;
  }));
  while (!made) {
    if (progress->isVisible()) busy.reset();
    TurnEventLoop(*progress, true);
    if (cancelled_ || progress->wasCanceled()) return false;  // the result is dropped when it comes
  }
  const std::shared_ptr<FieldContentOrText> result = watcher.result();
  watcher.setFuture({});
  if (result->error) std::rethrow_exception(result->error);
  if (!result->content) {
    SetFieldText(field, std::move(result->text));
    return true;
  }
  return FillInPieces(field, *std::move(result->content), *progress, busy);
}

bool StepwiseFill::FillInPieces(QPlainTextEdit& field, FieldContent content, QProgressDialog& progress,
                                std::optional<BusyCursor>& busy) {
  const QString& unicode = content.unicode;
  // The new text goes after the old one, from a paragraph of its own; the
  // old text goes only once the new one is complete, and the new one goes
  // again when the fill is cancelled.
  QTextDocument& document = *field.document();
  document.setUndoRedoEnabled(false);  // a copy of every piece in the history would double the memory
  const QTextOption::WrapMode old_wrap = field.wordWrapMode();
  field.setWordWrapMode(content.wrap);
  QTextCursor cursor(&document);
  cursor.movePosition(QTextCursor::End);
  const int old_end = cursor.position();
  const int first_block = document.isEmpty() ? 0 : document.blockCount();
  if (!document.isEmpty()) cursor.insertBlock(QTextBlockFormat());
  const int new_start = cursor.position();
  progress.setMaximum(static_cast<int>(unicode.size()));

  bool complete = true;
  std::size_t next_row = 0;
  for (qsizetype at = 0; at < unicode.size();) {
    const qsizetype end = PieceEnd(unicode, at);
    // Qt gives the paragraphs of a piece the format of the one it goes
    // into: so the last paragraph, which the next piece goes into, is
    // marked as a soft row only once that piece is in.
    cursor.insertText(unicode.sliced(at, end - at));
    at = end;
    const int below = at == unicode.size() ? document.blockCount() : document.blockCount() - 1;
    MarkSoftRows(document, RowsBelow(content, first_block, below, &next_row));
    progress.setValue(static_cast<int>(at));
    if (progress.isVisible()) busy.reset();  // the box shows the work now
    TurnEventLoop(progress, false);
    if (cancelled_ || progress.wasCanceled()) {
      complete = false;
      break;
    }
  }
  content = FieldContent();
  if (complete) {
    Remove(document, 0, new_start);
  } else {
    cursor.movePosition(QTextCursor::End);
    Remove(document, old_end, cursor.position());
    field.setWordWrapMode(old_wrap);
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
