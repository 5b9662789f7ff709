// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fills a field with a text of many megabytes, while the window keeps
// answering: the text is made and converted on another thread, then taken
// into the field in pieces, one piece per turn of the window's event loop
// (Qt takes seconds to take such a text into a field, on the window's
// thread). No event loop of its own runs: Start returns at once, and the
// end is reported by finished() or failed().
//
// Work that lasts longer than about a second shows a progress box with
// "Abbrechen"; cancelling it, or Cancel() (a close request), leaves the
// field's text as it was. While the fill runs, the window takes no keys or
// clicks (the progress box does, once it shows); until the box shows, the
// busy cursor does. A close request of the window system still reaches
// the window, so that it can stop the work.

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/busy_cursor.h"
#include "toolkit/field_text.h"

class QPlainTextEdit;
class QTimer;
class QWidget;
template <typename T>
class QFutureWatcher;

namespace tessaplex {

// Texts up to this many bytes are set in one step (SetFieldText).
inline constexpr std::size_t kOneStepFill = 2'000'000;
// About the characters taken into the field in one turn of the event loop
// (whole paragraphs: soft rows in a field that wraps).
inline constexpr std::size_t kFillPiece = 1'000'000;
// How long the work runs before the progress box shows.
inline constexpr int kShowProgressAfterMs = 1000;

class StepwiseFill : public QObject {
  Q_OBJECT

 public:
  // `label` is the progress box's text, `window` the window it belongs to
  // (which takes no keys or clicks while the fill runs). The caller owns
  // the fill and destroys it before `window`.
  StepwiseFill(QString label, QWidget* window);
  // A fill that still runs is cancelled first, without a signal.
  ~StepwiseFill() override;
  StepwiseFill(const StepwiseFill&) = delete;
  StepwiseFill& operator=(const StepwiseFill&) = delete;

  // Starts replacing the text of `field` by the text `make` returns
  // (Windows-1252 bytes, as SetFieldText takes them and with the same
  // result) and returns at once. `make` runs on another thread, together
  // with the conversion of its text: it must own what it reads and touch no
  // widget. A text of at most kOneStepFill bytes, or a line of more than
  // kFillPiece characters in a field that does not wrap, is then set in
  // one step, a longer one in pieces. Ends with finished(true) when the
  // field holds the new text; with failed() when `make` or the fill threw
  // (the field keeps its old text); with finished(false) when cancelled.
  // Called once per fill.
  void Start(QPlainTextEdit& field, std::function<std::string()> make);

  // Cancels the running fill now: the field has its old text back (only
  // its undo history is gone) and finished(false) has been emitted when
  // Cancel returns. A text still being made is dropped when it comes.
  // Nothing when no fill runs.
  void Cancel();

  // Whether the fill was started and has not ended.
  [[nodiscard]] bool running() const { return running_; }
  // The progress box while the fill runs (shown or not yet), else null.
  [[nodiscard]] QProgressDialog* progressBox() const { return progress_; }

 signals:
  // The fill has ended: `complete` when the field holds the new text.
  void finished(bool complete);
  // `make`, or taking its text into the field, threw `error`; the field
  // has its old text.
  void failed(std::exception_ptr error);

 private:
  struct Made;
  void OnMade();
  void OnPiece();
  // Puts the field's old text back after pieces went in.
  void RestoreField();
  // Ends the fill (timers, box, cursor, held input); running() is false.
  void End();
  // Ends the fill after `error` and reports it.
  void Fail(std::exception_ptr error);

  class InputHold;

  QString label_;
  QPointer<QWidget> window_;
  QPointer<QPlainTextEdit> field_;
  bool running_ = false;
  std::optional<BusyCursor> busy_;
  std::unique_ptr<InputHold> hold_;
  QPointer<QProgressDialog> progress_;  // a child of the window
  QTimer* show_timer_;                  // children of the fill
  QTimer* piece_timer_;
  QFutureWatcher<std::shared_ptr<Made>>* watcher_ = nullptr;  // child while the text is made

  // While pieces go in: the content, where the next piece starts, the
  // next soft row, and what putting the old text back needs.
  std::optional<FieldContent> content_;
  qsizetype at_ = 0;
  std::size_t next_row_ = 0;
  int old_end_ = 0;
  int new_start_ = 0;
  int first_block_ = 0;
  QTextOption::WrapMode old_wrap_ = QTextOption::WrapAtWordBoundaryOrAnywhere;
};

}  // namespace tessaplex
