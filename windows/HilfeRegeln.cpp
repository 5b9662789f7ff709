// SPDX-License-Identifier: GPL-3.0-or-later
// The instructions window TRegelnBox ("Anleitung"), opened by Hilfe › Tips.
#include "windows/HilfeRegeln.h"

#include "ui_HilfeRegeln.h"
#include "windows/help_window_frame.h"

namespace tessaplex {

TRegelnBox::TRegelnBox(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TRegelnBox>()) {
  help::SetUpHelpWindow(this, *ui, help::Background::kTitleBar);
  ui->Label1->adjustSize();
}

TRegelnBox::~TRegelnBox() = default;

}  // namespace tessaplex
