// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/message_box.h"

#include <QApplication>
#include <QPointer>

#include "toolkit/app_title.h"
#include "toolkit/message_dialog.h"

namespace tessaplex {
namespace {

// The object name that marks the open boxes of ShowUnownedErrorBox.
const QString kUnownedBoxName = QStringLiteral("UnownedErrorBox");

QStyle::StandardPixmap IconOf(BoxKind kind) {
  switch (kind) {
    case BoxKind::kWarning:
      return QStyle::SP_MessageBoxWarning;
    case BoxKind::kError:
      return QStyle::SP_MessageBoxCritical;
    case BoxKind::kInformation:
      return QStyle::SP_MessageBoxInformation;
    case BoxKind::kConfirmation:
      return QStyle::SP_MessageBoxQuestion;
  }
  return QStyle::SP_MessageBoxInformation;
}

// A carriage return starts a new line; CR LF is one break.
QString WithLineBreaks(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace

QString CaptionOf(BoxKind kind) {
  switch (kind) {
    case BoxKind::kWarning:
      return QStringLiteral("Warnung");
    case BoxKind::kError:
      return QStringLiteral("Fehler");
    case BoxKind::kInformation:
      return QStringLiteral("Information");
    case BoxKind::kConfirmation:
      return QStringLiteral("Bestätigung");
  }
  return {};
}

BoxResult ShowMessageBox(QWidget* owner, BoxKind kind, const QString& text, unsigned buttons) {
  MessageDialog box(owner, CaptionOf(kind), IconOf(kind), text, buttons);
  box.CentreOnScreen();
  box.exec();
  return box.answer();
}

void ShowPlainMessage(QWidget* owner, const QString& text) {
  MessageDialog box(owner, ApplicationTitle(), std::nullopt, WithLineBreaks(text), kButtonOk);
  box.CentreOnScreen();
  box.exec();
}

void ShowUnownedErrorBox(const QString& caption, const QString& text) {
  // Shown on its own and left open: the command that shows it has ended,
  // and every window of the program stays usable meanwhile.
  auto* box = new MessageDialog(nullptr, caption, QStyle::SP_MessageBoxCritical, text, kButtonOk);
  QObject::connect(box, &QDialog::finished, box, &QObject::deleteLater);
  box->setObjectName(kUnownedBoxName);
  box->setWindowModality(Qt::NonModal);
  box->CentreOnScreen();
  box->show();
  box->raise();
  box->activateWindow();
}

void CloseUnownedBoxes() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QDialog*>(window);
    if (box && box->objectName() == kUnownedBoxName && box->isVisible()) box->reject();
  }
}

}  // namespace tessaplex
