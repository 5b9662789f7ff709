// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the boxes and dialogs that a command under test opens. A test
// creates one ModalAnswer for each box it expects, before it triggers the
// command; the answer waits for a visible top-level dialog with the given
// caption, acts on it once and remembers what the box said. It belongs to
// one test: when it goes out of scope it stops, so no answer leaks into the
// next test.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QAction;
class QDialog;
class QWidget;

namespace tessaplex::testing {

class ModalAnswer : public QObject {
 public:
  // Acts on the first visible dialog whose window title is `caption`
  // (any caption when empty). `act` returns true when it has answered.
  ModalAnswer(QString caption, std::function<bool(QDialog*)> act);
  ~ModalAnswer() override;

  // Presses the button whose text, without "&", is `button` ("OK", "Ja",
  // "Nein", "Abbrechen").
  static std::function<bool(QDialog*)> Press(const QString& button);
  // Replaces the text of the dialog's one line edit by `text`, then
  // presses `button`.
  static std::function<bool(QDialog*)> Type(const QString& text, const QString& button);
  // Presses and releases `key` (Qt::Key) on the dialog's focused widget,
  // as the keyboard does: keys the widget ignores go on to the dialog.
  static std::function<bool(QDialog*)> Key(int key);
  // Closes the dialog as the title bar's close button does.
  static std::function<bool(QDialog*)> CloseWindow();
  // In a file dialog: selects the file type at `position` (from 1; 0 keeps
  // the selected one), types `name` into the name field and accepts, as a
  // user does. (QFileDialog::selectFile ignores a focused name field.)
  static std::function<bool(QDialog*)> ChooseFile(const QString& name, int position = 0);
  // In a file dialog: types `name` into the name field. False when the
  // dialog has no name field.
  static bool TypeFileName(QDialog* file_dialog, const QString& name);

  bool answered() const { return answered_; }
  // The caption and the text of the box that was answered (for message
  // boxes the message, for input boxes the prompt).
  QString caption() const { return caption_seen_; }
  QString text() const { return text_seen_; }
  // All button texts of the answered box, left to right, without "&".
  QStringList buttons() const { return buttons_seen_; }

 private:
  void Poll();

  QString caption_;
  std::function<bool(QDialog*)> act_;
  QTimer timer_;
  bool answered_ = false;
  QString caption_seen_;
  QString text_seen_;
  QStringList buttons_seen_;
};

// Triggers `action`, then runs at once the command that its window queued
// for the event loop; returns when the command has ended (after the boxes it
// opened were answered), as trigger() did while commands ran inside it.
void TriggerAndRun(QAction* action);

// Processes events until `done` is true or `ms` milliseconds have passed;
// returns done().
bool WaitUntil(const std::function<bool()>& done, int ms = 5000);

}  // namespace tessaplex::testing
