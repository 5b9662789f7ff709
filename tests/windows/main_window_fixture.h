#pragma once
// A shown main window with its controls found by name, as the window tests
// drive it: trigger a menu item, answer its boxes, read the fields' bytes.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "modal_answer.h"
#include "toolkit/field_text.h"
#include "windows/Morvel2.h"

namespace tessaplex {

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<TMorvel>();
    window_->show();
  }

  // Closing the window would ask; the test window is simply destroyed.
  void TearDown() override { window_.reset(); }

  QAction* Action(const char* name) {
    auto* action = window_->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
  }
  QPlainTextEdit* Field(const char* name) {
    auto* field = window_->findChild<QPlainTextEdit*>(QString::fromLatin1(name));
    EXPECT_NE(field, nullptr) << name;
    return field;
  }
  std::string Text(const char* field) { return FieldText(*Field(field)); }
  void SetText(const char* field, std::string_view text) { SetFieldText(*Field(field), text); }
  void Trigger(const char* action) { Action(action)->trigger(); }

  std::unique_ptr<TMorvel> window_;
};

}  // namespace tessaplex
