// SPDX-License-Identifier: GPL-3.0-or-later
// The about window TInfoBox ("Über das Programm"), opened by Hilfe › Info; not the author window (About.*).
#pragma once
// The about window: program name, version, the author line that opens the
// author window, a note, and two links, to the author's web page and to
// write the author an e-mail, which light up while the mouse is over them.
// Hilfe › Info shows it modally; only its title bar and window menu close it.

#include <QDialog>
#include <QPointer>
#include <memory>

class QLabel;

namespace Ui {
class TInfoBox;
}

namespace tessaplex {

class TInfoBox : public QDialog {
  Q_OBJECT

 public:
  // Builds the hidden window from its form, with the author line and the
  // two addresses taken from the author settings.
  explicit TInfoBox(QWidget* parent = nullptr);
  ~TInfoBox() override;

  // The window that a click on the author line shows modally. Until one is
  // set (or after it is destroyed) that click does nothing.
  void setAuthorWindow(QDialog* autor);

 protected:
  // Dispatches clicks and the mouse entering or leaving the author line and
  // the two links to their handlers.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows the author window modally; returns when it is closed.
  void CopyrightClick();
  // Asks the desktop to open the author's web page; its answer is ignored.
  void InternetClick();
  // The web link lights up: bold and underlined, lime, 14 points.
  void InternetMouseEnter();
  // The web link returns to bold, black, 10 points.
  void InternetMouseLeave();
  // Asks the desktop to write a mail to the author with the subject
  // "Probieren"; its answer is ignored.
  void MailToClick();
  // The mail link lights up: bold and underlined, red, 14 points.
  void MailToMouseEnter();
  // The mail link returns to bold, black, 10 points.
  void MailToMouseLeave();

  std::unique_ptr<Ui::TInfoBox> ui;
  QPointer<QDialog> autor_;
};

}  // namespace tessaplex
