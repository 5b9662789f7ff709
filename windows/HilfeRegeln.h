// SPDX-License-Identifier: GPL-3.0-or-later
// The instructions window TRegelnBox ("Anleitung"), opened by Hilfe › Tips.
#pragma once
// The instructions window: the Vigenère method with its table and a worked
// example on the sample texts the main window starts with. Hilfe › Tips
// shows it modally; only its title bar and window menu close it.

#include <QDialog>
#include <memory>

namespace Ui {
class TRegelnBox;
}

namespace tessaplex {

class TRegelnBox : public QDialog {
  Q_OBJECT

 public:
  // Builds the hidden window from its form; it lives until its owner ends
  // and keeps its text and scroll position between showings.
  explicit TRegelnBox(QWidget* parent = nullptr);
  ~TRegelnBox() override;

 private:
  std::unique_ptr<Ui::TRegelnBox> ui;
};

}  // namespace tessaplex
