// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A shown main window with its controls found by name, as the window tests
// drive it: trigger a menu item, answer its boxes, read the fields' bytes.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "modal_answer.h"
#include "toolkit/app_title.h"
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
  // Runs the item's command and waits until the long work it started (a
  // fill behind the progress box) has ended, too.
  void Trigger(const char* action) {
    testing::TriggerAndRun(Action(action));
    EXPECT_TRUE(testing::WaitUntil([this] { return !window_->busy(); }, 600'000)) << action << " never ended";
  }

  std::unique_ptr<TMorvel> window_;
};

// The main window with a fresh temporary folder as the current directory,
// for the commands that read and write files.
class MainWindowInFolderTest : public MainWindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = QDir(dir_.path()).canonicalPath();
    old_current_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root_));
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    QDir::setCurrent(old_current_);
  }

  QString Path(const QString& name) const { return root_ + "/" + name; }

  // The bytes of the file `name`, "<missing>" when it cannot be read.
  std::string Read(const QString& name) const {
    QFile file(Path(name));
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll().toStdString();
  }
  void Write(const QString& name, std::string_view bytes) const {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
  }

  // Runs a file command, choosing `name` (and the file type at `position`,
  // from 1; 0 keeps it) in the dialog captioned `caption`. Returns the text
  // of the error box that follows, "" when none appeared.
  QString RunWithFile(const char* action, const QString& caption, const QString& name, int position = 0) {
    testing::ModalAnswer dialog(caption, testing::ModalAnswer::ChooseFile(name, position));
    testing::ModalAnswer error(ApplicationTitle(), testing::ModalAnswer::Press("OK"));
    Trigger(action);
    EXPECT_TRUE(dialog.answered()) << action;
    return error.answered() ? error.text() : QString();
  }

  QTemporaryDir dir_;
  QString root_;
  QString old_current_;
};

}  // namespace tessaplex
