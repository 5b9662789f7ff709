#include "windows/HilfeRegeln.h"

#include <QKeyEvent>

#include "ui_HilfeRegeln.h"
#include "toolkit/fonts.h"
#include "toolkit/window_placement.h"
#include "windows/HelpWindowFrame.h"
#include "windows/ProgramIcon.h"

using namespace tessaplex;

TRegelnBox::TRegelnBox(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TRegelnBox>()) {
  UseHelpWindowResources();
  ui->setupUi(this);
  ApplyCharacterHeights(this);
  help::UseTitleBarBackground(this);
  help::UseHelpWindowFrame(this);
  ui->Label1->adjustSize();
}

TRegelnBox::~TRegelnBox() = default;

void TRegelnBox::keyPressEvent(QKeyEvent* event) {
  if (help::IsClosingKey(event)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TRegelnBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(this);
}
