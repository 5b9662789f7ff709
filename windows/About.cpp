// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/About.h"

#include <QHelpEvent>
#include <QPixmap>
#include <QToolTip>

#include "ui_About.h"
#include "windows/AuthorSettings.h"
#include "windows/HelpWindowFrame.h"

namespace tessaplex {

TAutor::TAutor(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAutor>()) {
  help::SetUpHelpWindow(this, *ui, help::Background::kForm);
  // The picture sets the image's size; its top-left corner stays where the
  // form puts it. The picture shows the hand cursor but takes no clicks.
  const QPixmap picture(QString::fromUtf8(author::kPictureResource));
  ui->BriskoBild->setPixmap(picture);
  if (!picture.isNull()) ui->BriskoBild->resize(picture.size());
  ui->BriskoBild->setToolTip(QString::fromUtf8(author::kPictureHint));
  ui->BriskoBild->installEventFilter(this);
}

TAutor::~TAutor() = default;

bool TAutor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui->BriskoBild && event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), ui->BriskoBild->toolTip(), ui->BriskoBild, QRect(), 2500);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tessaplex
