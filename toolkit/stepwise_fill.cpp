// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/stepwise_fill.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "toolkit/app_title.h"
#include "toolkit/soft_rows.h"

namespace tessaplex {
namespace {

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

// Removes the characters from `from` to `to` of the document, outside its
// undo history.
void Remove(QTextDocument& document, int from, int to) {
  QTextCursor cursor(&document);
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
}

// Whether `event` is the user's input (keys, clicks, the wheel, a drop):
// what a window behind a modal box does not get.
bool IsUserInput(const QEvent& event) {
  switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Holds back the keys and clicks meant for one window while it lives, as a
// window-modal box would, but lets the window system's close request
// through (Qt drops that request for a window that a modal box blocks).
class StepwiseFill::InputHold : public QObject {
 public:
  explicit InputHold(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
  ~InputHold() override { qApp->removeEventFilter(this); }
  InputHold(const InputHold&) = delete;
  InputHold& operator=(const InputHold&) = delete;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (!receiver->isWidgetType() || static_cast<QWidget*>(receiver)->window() != window_) return false;
    if (event->type() == QEvent::ShortcutOverride) {
      // Taken by the field, so that no shortcut of the window's menu runs;
      // the key itself is then held back below.
      event->accept();
      return true;
    }
    return IsUserInput(*event);
  }

 private:
  QPointer<QWidget> window_;
};

// What the other thread gives back: the text, or for a text to be filled
// in pieces its content; or what `make` threw.
struct StepwiseFill::Made {
  std::string text;
  std::optional<FieldContent> content;
  std::exception_ptr error;
};

StepwiseFill::StepwiseFill(QString label, QWidget* window)
    : label_(std::move(label)), window_(window), show_timer_(new QTimer(this)), piece_timer_(new QTimer(this)) {
  show_timer_->setSingleShot(true);
  connect(show_timer_, &QTimer::timeout, this, [this] {
    if (progress_) progress_->show();
    busy_.reset();  // the box shows the work now
  });
  // One piece per turn of the event loop: between two pieces the window
  // paints and answers the close request and the progress box.
  piece_timer_->setInterval(0);
  connect(piece_timer_, &QTimer::timeout, this, &StepwiseFill::OnPiece);
}

StepwiseFill::~StepwiseFill() {
  if (!running_) return;
  // Cancelled without a word: the window that owns the fill is going.
  const QSignalBlocker quiet(this);
  Cancel();
}

void StepwiseFill::Start(QPlainTextEdit& field, std::function<std::string()> make) {
  Q_ASSERT(!running_ && field_.isNull());
  field_ = &field;
  running_ = true;
  busy_.emplace();
  hold_ = std::make_unique<InputHold>(window_);

  progress_ = new QProgressDialog(label_, QStringLiteral("Abbrechen"), 0, 0, window_);
  progress_->setWindowTitle(ApplicationTitle());
  // Shown by the timer below, not by the box's own clock, and never
  // closed or reset by it.
  progress_->setMinimumDuration(std::numeric_limits<int>::max());
  progress_->setAutoClose(false);
  progress_->setAutoReset(false);
  progress_->hide();
  connect(progress_, &QProgressDialog::canceled, this, &StepwiseFill::Cancel);
  show_timer_->start(kShowProgressAfterMs);

  watcher_ = new QFutureWatcher<std::shared_ptr<Made>>(this);
  connect(watcher_, &QFutureWatcherBase::finished, this, &StepwiseFill::OnMade);
  watcher_->setFuture(QtConcurrent::run([make = std::move(make), shape = ShapeOf(field)] {
    auto made = std::make_shared<Made>();
    try {
      made->text = make();
      if (made->text.size() > kOneStepFill) {
        made->content = FieldContentFor(shape, made->text);
        std::string().swap(made->text);
      }
    } catch (...) {
      made->error = std::current_exception();
    }
    return made;
  }));
}

void StepwiseFill::OnMade() {
  QFutureWatcher<std::shared_ptr<Made>>* watcher = std::exchange(watcher_, nullptr);
  watcher->deleteLater();
  const std::shared_ptr<Made> made = watcher->result();
  if (made->error) return Fail(made->error);
  if (!field_) return Fail(std::make_exception_ptr(std::logic_error("the field is gone")));
  QPlainTextEdit& field = *field_;
  try {
    if (!made->content) {
      SetFieldText(field, std::move(made->text));
      End();
      emit finished(true);
      return;
    }
    content_ = std::move(made->content);
    // The new text goes after the old one, from a paragraph of its own;
    // the old text goes only once the new one is complete, and the new one
    // goes again when the fill is cancelled.
    QTextDocument& document = *field.document();
    document.setUndoRedoEnabled(false);  // a copy of every piece in the history would double the memory
    old_wrap_ = field.wordWrapMode();
    field.setWordWrapMode(content_->wrap);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    old_end_ = cursor.position();
    first_block_ = document.isEmpty() ? 0 : document.blockCount();
    if (!document.isEmpty()) cursor.insertBlock(QTextBlockFormat());
    new_start_ = cursor.position();
    at_ = 0;
    next_row_ = 0;
    progress_->setMaximum(static_cast<int>(content_->unicode.size()));
  } catch (...) {
    return Fail(std::current_exception());
  }
  piece_timer_->start();
}

void StepwiseFill::OnPiece() {
  try {
    if (!field_) throw std::logic_error("the field is gone");
    QPlainTextEdit& field = *field_;
    QTextDocument& document = *field.document();
    const QString& unicode = content_->unicode;
    const qsizetype end = PieceEnd(unicode, at_);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    // Qt gives the paragraphs of a piece the format of the one it goes
    // into: so the last paragraph, which the next piece goes into, is
    // marked as a soft row only once that piece is in.
    cursor.insertText(unicode.sliced(at_, end - at_));
    at_ = end;
    const int below = at_ == unicode.size() ? document.blockCount() : document.blockCount() - 1;
    MarkSoftRows(document, RowsBelow(*content_, first_block_, below, &next_row_));
    const bool last = at_ == unicode.size();
    // Whatever answers the progress (its box's Abbrechen among them) may
    // end the fill here, and with it the text this piece came from.
    progress_->setValue(static_cast<int>(at_));
    if (!running_ || !last) return;
    content_.reset();
    Remove(document, 0, new_start_);
    document.setUndoRedoEnabled(true);
    // As after a text set in one step: the cursor and the view at the start.
    field.moveCursor(QTextCursor::Start);
    field.horizontalScrollBar()->setValue(0);
    field.verticalScrollBar()->setValue(0);
    document.setModified(false);
  } catch (...) {
    RestoreField();
    return Fail(std::current_exception());
  }
  End();
  emit finished(true);
}

void StepwiseFill::RestoreField() {
  if (!content_) return;
  content_.reset();
  if (!field_) return;
  QTextDocument& document = *field_->document();
  QTextCursor cursor(&document);
  cursor.movePosition(QTextCursor::End);
  Remove(document, old_end_, cursor.position());
  field_->setWordWrapMode(old_wrap_);
  document.setUndoRedoEnabled(true);
}

void StepwiseFill::Cancel() {
  if (!running_) return;
  if (watcher_) {
    // The text still being made is dropped when it comes.
    watcher_->disconnect(this);
    watcher_->deleteLater();
    watcher_ = nullptr;
  }
  RestoreField();
  End();
  emit finished(false);
}

void StepwiseFill::Fail(std::exception_ptr error) {
  End();
  emit failed(std::move(error));
}

void StepwiseFill::End() {
  running_ = false;
  field_ = nullptr;
  piece_timer_->stop();
  show_timer_->stop();
  hold_.reset();
  busy_.reset();
  if (progress_) {
    // Gone from the window at once; deleted later, since a click on its
    // Abbrechen may be what ends the fill.
    QProgressDialog* progress = progress_;
    progress_ = nullptr;
    progress->disconnect(this);
    progress->hide();
    progress->setParent(nullptr);
    progress->deleteLater();
  }
}

}  // namespace tessaplex
