// SPDX-License-Identifier: GPL-3.0-or-later
// The author window TAutor ("Der Autor"), opened by a click on the copyright line of the about window; not the about
// window (Info.*).
#pragma once
// The author window: the author's picture with a one-word hint. A click on
// the author line of the about window shows it modally; only its title bar
// and window menu close it.

#include <QDialog>
#include <memory>

namespace Ui {
class TAutor;
}

namespace tessaplex {

class TAutor : public QDialog {
  Q_OBJECT

 public:
  // Builds the hidden window from its form and puts in the author's picture
  // and hint from the author settings.
  explicit TAutor(QWidget* parent = nullptr);
  ~TAutor() override;

 protected:
  // Shows the picture's hint for 2.5 seconds, as the program's hints last.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<Ui::TAutor> ui;
};

}  // namespace tessaplex
