// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fills a field with a text of many megabytes in pieces, between which the
// window keeps answering: Qt takes seconds to take such a text into a
// field, on the window's thread. Work that lasts longer than about a second
// shows a progress box with "Abbrechen"; cancelling it, or Cancel() (a
// close request), leaves the field's text as it was. Until the box shows,
// the busy cursor does.

#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/busy_cursor.h"
#include "toolkit/field_text.h"

class QPlainTextEdit;
class QProgressDialog;
class QWidget;

namespace tessaplex {

// Texts up to this many bytes are set in one step (SetFieldText).
inline constexpr std::size_t kOneStepFill = 2'000'000;
// About the characters taken into the field between two looks at the event
// queue (whole paragraphs: soft rows in a field that wraps).
inline constexpr std::size_t kFillPiece = 1'000'000;

class StepwiseFill {
 public:
  // `label` is the progress box's text, `parent` the window it belongs to
  // (it blocks that window's input while it is open).
  StepwiseFill(QString label, QWidget* parent);
  StepwiseFill(const StepwiseFill&) = delete;
  StepwiseFill& operator=(const StepwiseFill&) = delete;

  // Replaces the text of `field` by `text` (Windows-1252 bytes, as
  // SetFieldText takes them and with the same result; the bytes are given
  // up). A text of at most kOneStepFill bytes is set in one step, and so is
  // a line of more than kFillPiece characters in a field that does not wrap;
  // a longer text is converted on another thread, as with `make` below.
  // Returns true when the field holds the new text, false when the fill was
  // cancelled; the field then holds its old text again, and only its undo
  // history is gone.
  [[nodiscard]] bool Run(QPlainTextEdit& field, std::string text);
  // The same for the text `make` returns. `make` runs on another thread,
  // together with the conversion of its text, while the window keeps
  // answering; it must own what it reads and touch no widget. An exception
  // it throws is thrown here, before the field changes. Cancelled before
  // `make` has returned, the fill returns false at once and its text is
  // dropped when `make` ends.
  [[nodiscard]] bool Run(QPlainTextEdit& field, std::function<std::string()> make);

  // Cancels the running fill when it next looks at the event queue (a
  // close request of the window); nothing when none runs.
  void Cancel() { cancelled_ = true; }

 private:
  struct FieldContentOrText;
  // The progress box of this fill, shown after about a second.
  std::unique_ptr<QProgressDialog> MakeProgress() const;
  // Takes `content` into `field` in pieces; Run's result.
  bool FillInPieces(QPlainTextEdit& field, FieldContent content, QProgressDialog& progress,
                    std::optional<BusyCursor>& busy);
  // Runs the event loop once; keys and clicks wait until `progress` shows.
  static void TurnEventLoop(const QProgressDialog& progress, bool wait);

  QString label_;
  QWidget* parent_;
  bool cancelled_ = false;
};

}  // namespace tessaplex
