// SPDX-License-Identifier: GPL-3.0-or-later
// The author window TAutor ("Der Autor"), opened by a click on the copyright line of the about window; not the about
// window (Info.*).
#include "windows/About.h"

#include <QHelpEvent>
#include <QPixmap>
#include <QToolTip>

#include "ui_About.h"
#include "windows/author_settings.h"
#include "windows/help_window_frame.h"

namespace tessaplex {
namespace {

// The author's picture for a screen of `ratio` device pixels per pixel; on
// a denser screen the larger drawing, so that it stays sharp. Its
// device-independent size is 150 x 156 either way (null when missing).
QPixmap AuthorPicture(qreal ratio) {
  if (ratio <= 1) return QPixmap(QString::fromUtf8(author::kPictureResource));
  QPixmap picture(QString::fromUtf8(author::kDensePictureResource));
  picture.setDevicePixelRatio(2);
  return picture;
}

}  // namespace

TAutor::TAutor(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAutor>()) {
  help::SetUpHelpWindow(this, *ui, help::Background::kForm);
  // The picture sets the image's size; its top-left corner stays where the
  // form puts it. The picture shows the hand cursor but takes no clicks.
  const QPixmap picture = AuthorPicture(devicePixelRatioF());
  ui->BriskoBild->setPixmap(picture);
  if (!picture.isNull()) ui->BriskoBild->resize(picture.deviceIndependentSize().toSize());
  ui->BriskoBild->setToolTip(QString::fromUtf8(author::kPictureHint));
  ui->BriskoBild->setAccessibleName(QString::fromUtf8(author::kPictureName));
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
