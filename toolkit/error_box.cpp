// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/error_box.h"

#include <QApplication>
#include <QPointer>
#include <exception>
#include <new>

#include "engine/error.h"
#include "engine/messages.h"
#include "toolkit/app_title.h"
#include "toolkit/field_text.h"
#include "toolkit/message_dialog.h"

namespace tessaplex {

void ShowErrorBox(const std::string& message_cp1252) {
  QPointer<QWidget> was_active = QApplication::activeWindow();
  {
    MessageDialog box(was_active, ApplicationTitle(), QStyle::SP_MessageBoxCritical,
                      FromCp1252(messages::WithClosingPeriod(message_cp1252)), kButtonOk);
    box.setWindowModality(Qt::ApplicationModal);
    box.CentreOnScreen();
    box.exec();
  }
  if (was_active) was_active->activateWindow();
}

std::string FailureMessage(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Error& error) {
    return error.message();
  } catch (const std::bad_alloc&) {
    return std::string(messages::kOutOfMemory);  // ASCII: the same in Windows-1252
  } catch (const std::exception& error) {
    return ToCp1252(QString::fromUtf8("Interner Fehler: ") + QString::fromLocal8Bit(error.what()));
  } catch (...) {
    return "Interner Fehler";
  }
}

void RunWithErrorBox(const std::function<void()>& command) {
  try {
    command();
  } catch (...) {
    // Whatever was thrown, of a standard type or not: the command ends and
    // the box says what is known of it.
    ShowErrorBox(FailureMessage(std::current_exception()));
  }
}

}  // namespace tessaplex
