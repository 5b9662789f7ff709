// SPDX-License-Identifier: GPL-3.0-or-later
#include "modal_answer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <algorithm>

namespace tessaplex::testing {
namespace {

QString Plain(QString text) { return text.remove(QLatin1Char('&')); }

QList<QAbstractButton*> ButtonsLeftToRight(QDialog* dialog) {
  QList<QAbstractButton*> buttons;
  for (auto* b : dialog->findChildren<QAbstractButton*>()) {
    if (b->isVisible() && !b->text().isEmpty()) buttons.append(b);
  }
  std::sort(buttons.begin(), buttons.end(), [dialog](QAbstractButton* a, QAbstractButton* b) {
    return a->mapTo(dialog, QPoint()).x() < b->mapTo(dialog, QPoint()).x();
  });
  return buttons;
}

QString TextOf(QDialog* dialog) {
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) return box->text();
  QStringList texts;
  for (auto* label : dialog->findChildren<QLabel*>()) {
    if (label->isVisible() && !label->text().isEmpty()) texts.append(label->text());
  }
  return texts.join(QLatin1Char('\n'));
}

}  // namespace

ModalAnswer::ModalAnswer(QString caption, std::function<bool(QDialog*)> act)
    : caption_(std::move(caption)), act_(std::move(act)) {
  timer_.setInterval(10);
  connect(&timer_, &QTimer::timeout, this, &ModalAnswer::Poll);
  timer_.start();
}

ModalAnswer::~ModalAnswer() { timer_.stop(); }

void ModalAnswer::Poll() {
  if (answered_) return;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(w);
    if (!dialog || !dialog->isVisible()) continue;
    if (!caption_.isEmpty() && dialog->windowTitle() != caption_) continue;
    caption_seen_ = dialog->windowTitle();
    text_seen_ = TextOf(dialog);
    buttons_seen_.clear();
    for (auto* b : ButtonsLeftToRight(dialog)) buttons_seen_.append(Plain(b->text()));
    // Stop before acting: the act may open a nested event loop.
    answered_ = true;
    timer_.stop();
    if (!act_(dialog)) {
      answered_ = false;
      timer_.start();
    }
    return;
  }
}

std::function<bool(QDialog*)> ModalAnswer::Press(const QString& button) {
  return [button](QDialog* dialog) {
    for (auto* b : ButtonsLeftToRight(dialog)) {
      if (Plain(b->text()) == button) {
        b->click();
        return true;
      }
    }
    return false;
  };
}

std::function<bool(QDialog*)> ModalAnswer::Type(const QString& text, const QString& button) {
  return [text, press = Press(button)](QDialog* dialog) {
    auto* edit = dialog->findChild<QLineEdit*>();
    if (!edit) return false;
    edit->setText(text);
    return press(dialog);
  };
}

std::function<bool(QDialog*)> ModalAnswer::Key(int key) {
  return [key](QDialog* dialog) {
    QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    return true;
  };
}

std::function<bool(QDialog*)> ModalAnswer::CloseWindow() {
  return [](QDialog* dialog) {
    dialog->close();
    return true;
  };
}

namespace {

// The name field of a file dialog: the line edit labelled "Datei&name:".
QLineEdit* NameField(QDialog* file_dialog) {
  for (auto* label : file_dialog->findChildren<QLabel*>()) {
    if (label->text() != QStringLiteral("Datei&name:")) continue;
    if (auto* edit = qobject_cast<QLineEdit*>(label->buddy())) return edit;
  }
  return nullptr;
}

}  // namespace

bool ModalAnswer::TypeFileName(QDialog* file_dialog, const QString& name) {
  QLineEdit* edit = NameField(file_dialog);
  if (!edit) return false;
  edit->setText(name);
  return true;
}

std::function<bool(QDialog*)> ModalAnswer::ChooseFile(const QString& name, int position) {
  return [name, position](QDialog* d) {
    auto* dialog = qobject_cast<QFileDialog*>(d);
    if (!dialog) return false;
    // A user types with the focus in the name field; only then does the
    // dialog drop the file it preselected in its list in favour of the
    // typed name. On a busy machine the dialog may not be active yet when
    // it is first seen: ask for it and try again on the next poll.
    QLineEdit* edit = NameField(dialog);
    if (!edit) return false;
    if (!edit->hasFocus()) {
      dialog->activateWindow();
      edit->setFocus(Qt::OtherFocusReason);
      if (!edit->hasFocus()) return false;
    }
    if (position > 0) dialog->selectNameFilter(dialog->nameFilters().at(position - 1));
    edit->setText(name);
    static_cast<QDialog*>(dialog)->accept();  // virtual: QFileDialog::accept, as its accept button calls it
    return true;
  };
}

void TriggerAndRun(QAction* action) {
  action->trigger();
  // The command was posted to the window that owns the item (an item of a
  // radio group belongs to the group, which belongs to the window).
  QObject* window = action->parent();
  while (window && !window->isWidgetType()) window = window->parent();
  QCoreApplication::sendPostedEvents(window, QEvent::MetaCall);
}

bool WaitUntil(const std::function<bool()>& done, int ms) {
  QDeadlineTimer deadline(ms);
  while (!done() && !deadline.hasExpired()) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return done();
}

}  // namespace tessaplex::testing
