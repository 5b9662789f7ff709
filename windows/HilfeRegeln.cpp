#include "windows/HilfeRegeln.h"


#include "ui_HilfeRegeln.h"
#include "toolkit/fonts.h"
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

