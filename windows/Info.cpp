// SPDX-License-Identifier: GPL-3.0-or-later
// The about window TInfoBox ("Über das Programm"), opened by Hilfe › Info; not the author window (About.*).
#include "windows/Info.h"

#include <QDesktopServices>
#include <QEvent>
#include <QMouseEvent>
#include <QUrl>

#include "toolkit/link_label.h"
#include "ui_Info.h"
#include "windows/author_settings.h"
#include "windows/help_window_frame.h"

namespace tessaplex {
namespace {

// Gives a link the look of a hover state, in the order the program always
// used: first the style, then the colour, then the size (points at the
// screen's resolution). The label grows or shrinks from its top-left corner.
void SetLinkLook(QLabel* link, bool underlined, const QColor& colour, int points) {
  QFont font = link->font();
  font.setBold(true);
  font.setUnderline(underlined);
  link->setFont(font);

  QPalette palette = link->palette();
  palette.setColor(QPalette::WindowText, colour);
  link->setPalette(palette);

  font.setPixelSize(help::PointsToPixels(points, link->logicalDpiY()));
  link->setFont(font);
  link->adjustSize();
}

// True for a release of the left button inside `label`: a click.
bool IsClick(const QLabel* label, const QEvent* event) {
  if (event->type() != QEvent::MouseButtonRelease) return false;
  const auto* mouse = static_cast<const QMouseEvent*>(event);
  return mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint());
}

}  // namespace

TInfoBox::TInfoBox(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TInfoBox>()) {
  help::SetUpHelpWindow(this, *ui, help::Background::kTitleBar);

  ui->Copyright->setText(QString::fromUtf8(author::kCredit));
  ui->Internet->setText(QString::fromUtf8(author::kWebAddress));
  ui->MailTo->setText(QString::fromUtf8(author::kMailAddress));
  // Every label but the note sizes itself to its text.
  for (QLabel* label : {ui->ProductName, ui->Version, ui->Copyright, ui->Internet, ui->MailTo}) {
    label->adjustSize();
  }
  for (QLabel* label : {ui->Copyright, ui->Internet, ui->MailTo}) {
    label->installEventFilter(this);
    // A screen reader can press what the mouse clicks.
    PresentAsLink(label);
  }
}

TInfoBox::~TInfoBox() = default;

void TInfoBox::setAuthorWindow(QDialog* autor) { autor_ = autor; }

bool TInfoBox::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == ui->Copyright) {
    if (IsClick(ui->Copyright, event)) CopyrightClick();
  } else if (watched == ui->Internet) {
    if (IsClick(ui->Internet, event)) InternetClick();
    if (type == QEvent::Enter) InternetMouseEnter();
    if (type == QEvent::Leave) InternetMouseLeave();
  } else if (watched == ui->MailTo) {
    if (IsClick(ui->MailTo, event)) MailToClick();
    if (type == QEvent::Enter) MailToMouseEnter();
    if (type == QEvent::Leave) MailToMouseLeave();
  }
  return QDialog::eventFilter(watched, event);
}

void TInfoBox::CopyrightClick() {
  if (autor_) autor_->exec();
}

void TInfoBox::InternetClick() { QDesktopServices::openUrl(QUrl(QString::fromUtf8(author::kWebAddress))); }

void TInfoBox::InternetMouseEnter() { SetLinkLook(ui->Internet, true, QColor(0, 255, 0), 14); }

void TInfoBox::InternetMouseLeave() { SetLinkLook(ui->Internet, false, Qt::black, 10); }

void TInfoBox::MailToClick() {
  const QString address = QStringLiteral("mailto:") + QString::fromUtf8(author::kMailAddress) +
                          QStringLiteral("?subject=") + QString::fromUtf8(author::kMailSubject);
  QDesktopServices::openUrl(QUrl(address));
}

void TInfoBox::MailToMouseEnter() { SetLinkLook(ui->MailTo, true, Qt::red, 14); }

void TInfoBox::MailToMouseLeave() { SetLinkLook(ui->MailTo, false, Qt::black, 10); }

}  // namespace tessaplex
