// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/input_box.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "toolkit/window_placement.h"

namespace tessaplex {

// Builds the whole dialog on the stack, lays it out and centres it, then blocks in its own event
// loop until a button or the window's close ends it. The widgets are children of the box and go
// with it on return. `text` is read once to fill the field and written only after acceptance.
bool InputQuery(QWidget* owner, const QString& caption, const QString& prompt, QString& text) {
  QDialog box(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint);
  box.setWindowTitle(caption);
  box.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

  auto* prompt_label = new QLabel(prompt, &box);
  // Without this the label would guess the format, and a prompt that looks like HTML would be
  // shown as markup.
  prompt_label->setTextFormat(Qt::PlainText);
  prompt_label->setWordWrap(true);

  auto* edit = new QLineEdit(&box);
  // Also cuts the starting text: of 300 characters the field keeps the first 255, and OK returns
  // those.
  edit->setMaxLength(kInputBoxMaxLength);
  edit->setText(text);
  edit->selectAll();
  edit->setMinimumWidth(220);
  // The prompt names the field for screen readers.
  prompt_label->setBuddy(edit);

  auto* ok = new QPushButton(QStringLiteral("OK"), &box);
  auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), &box);
  // Enter presses the focused button, and OK while the edit field has the
  // focus.
  ok->setDefault(true);
  ok->setAutoDefault(true);
  cancel->setAutoDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &box, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(&box);
  // Holds the box at the layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(prompt_label);
  layout->addWidget(edit);
  layout->addLayout(buttons);

  edit->setFocus();
  box.adjustSize();
  CentreOnScreen(&box);
  if (box.exec() != QDialog::Accepted) return false;
  text = edit->text();
  return true;
}

}  // namespace tessaplex
