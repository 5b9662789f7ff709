// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog behind every message box: an optional 32 x 32 icon, the text
// beside it and one centred row of equal-width buttons. Internal to the
// toolkit; the windows use message_box.h.

#include <QDialog>
#include <QStyle>
#include <optional>

#include "toolkit/message_box.h"

class QPushButton;

namespace tessaplex {

class MessageDialog : public QDialog {
 public:
  // `buttons` is a set of BoxButton flags and must not be empty.
  MessageDialog(QWidget* owner, const QString& caption, std::optional<QStyle::StandardPixmap> icon, const QString& text,
                unsigned buttons);

  // The button pressed, or kCancel while none was (closing the box).
  BoxResult answer() const { return answer_; }

  // Gives the box its size and centres it on the screen of its owner (or
  // the primary screen): CentreOnScreen of window_placement.h.
  void CentreOnScreen();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPushButton* AddButton(const QString& text, BoxResult result);

  BoxResult answer_ = BoxResult::kCancel;
  QList<QPushButton*> buttons_;
  QPushButton* escape_button_ = nullptr;
};

}  // namespace tessaplex
