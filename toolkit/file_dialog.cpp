// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/file_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include "core/translations.h"
#include "toolkit/file_filter.h"

namespace tessaplex {
namespace {

// Asks whether the existing file `path` may be replaced; Enter and Escape
// both keep it.
bool ConfirmOverwrite(QWidget* parent, const QString& path) {
  QMessageBox box(
      QMessageBox::Warning, FileDialog::OverwriteCaption(),
      QDir::toNativeSeparators(path) + QStringLiteral(" ist bereits vorhanden.\nM\u00f6chtest du sie ersetzen?"),
      QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

// The dialog's file list with sizes and dates in German ("42 Bytes",
// "16.12.26 09:41"): Qt's own list writes them in the system's locale,
// which may be English.
class GermanFileDetails : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole && (index.column() == kSize || index.column() == kDate)) {
      if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel())) {
        const QModelIndex source = mapToSource(index);
        if (index.column() == kSize) {
          return files->isDir(source) ? QString() : GermanLocale().formattedDataSize(files->size(source));
        }
        return GermanLocale().toString(files->lastModified(source), QLocale::ShortFormat);
      }
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  // The columns of Qt's file list.
  static constexpr int kSize = 1;
  static constexpr int kDate = 3;
};

// Qt's dialog with our own overwrite question, in German like the rest of
// the program.
class Dialog : public QFileDialog {
 public:
  Dialog(QWidget* parent, bool ask_overwrite) : QFileDialog(parent), ask_overwrite_(ask_overwrite) {}

  void accept() override {
    if (acceptMode() == AcceptOpen) KeepExistingNameAsTyped();
    if (ask_overwrite_) {
      const QStringList files = selectedFiles();
      if (files.size() == 1) {
        const QFileInfo info(files.first());
        if (info.exists() && !info.isDir() && !ConfirmOverwrite(this, info.absoluteFilePath())) return;
      }
    }
    QFileDialog::accept();
  }

 private:
  // A name typed without extension gets the default one, unless a file of
  // exactly the typed name exists (a device such as /dev/urandom too):
  // that file is what the user means.
  void KeepExistingNameAsTyped() {
    if (defaultSuffix().isEmpty()) return;
    const auto* name_field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name_field) return;
    const QString typed = name_field->text().trimmed();
    if (typed.isEmpty() || !QFileInfo(typed).suffix().isEmpty()) return;
    const QString path = directory().absoluteFilePath(typed);
    const QFileInfo typed_file(path);
    if (!typed_file.exists() || typed_file.isDir()) return;
    setDefaultSuffix(QString());
    // While the name was typed, the dialog selected the file with the
    // default extension in its list, if there is one; the list's selection
    // would win over the typed name.
    selectFile(path);
  }

  bool ask_overwrite_;
};

// The position (from 0) of the selected type in `filters`, -1 when none.
// With hidden filter details Qt names the selected type by its shown
// description only, which is the filter without its " (patterns)" end.
qsizetype SelectedTypeIndex(const QFileDialog& dialog, const QStringList& filters) {
  const QString selected = dialog.selectedNameFilter();
  for (qsizetype i = 0; i < filters.size(); ++i) {
    const QString& f = filters[i];
    if (f == selected || f.left(f.lastIndexOf(QLatin1String(" ("))) == selected) return i;
  }
  return -1;
}

}  // namespace

QString FileDialog::OpenCaption() { return QStringLiteral("\u00d6ffnen"); }
QString FileDialog::SaveCaption() { return QStringLiteral("Speichern unter"); }
QString FileDialog::OverwriteCaption() { return QStringLiteral("Speichern unter best\u00e4tigen"); }

FileDialog::FileDialog(Kind kind, QString object_name) : kind_(kind), object_name_(std::move(object_name)) {}

void FileDialog::setFilter(const QString& filter) { name_filters_ = NameFiltersFromProgramFilter(filter); }

void FileDialog::setDefaultSuffix(const QString& suffix) { default_suffix_ = suffix; }

void FileDialog::setOverwritePrompt(bool ask) { overwrite_prompt_ = ask; }

std::optional<QString> FileDialog::execute(QWidget* parent) {
  // The process's current directory is process-wide state without a lock:
  // only the window's thread changes it.
  Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
  const bool save = kind_ == Kind::Save;
  Dialog dialog(parent, save && overwrite_prompt_);
  dialog.setObjectName(object_name_);
  dialog.setLocale(GermanLocale());
  // A child of the dialog; set before the dialog reads any folder.
  dialog.setProxyModel(new GermanFileDetails(&dialog));
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails |
                    QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // AnyFile: a name that does not exist is accepted for opening too; the
  // load then reports it.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setWindowTitle(save ? SaveCaption() : OpenCaption());
  dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Suchen in:"));
  dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Datei&name:"));
  dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Datei&typ:"));
  // Qt gives the type label no buddy, so it would show its "&" as it is;
  // with the type list as its buddy it underlines the letter, and Alt+T
  // goes to the list.
  auto* type_label = dialog.findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
  auto* type_list = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  if (type_label && type_list) type_label->setBuddy(type_list);
  // The folder list is named by its label only where Qt makes the label its
  // buddy, which the Windows build of the dialog does not: named here.
  if (auto* look_in_list = dialog.findChild<QComboBox*>(QStringLiteral("lookInCombo"))) {
    look_in_list->setAccessibleName(QStringLiteral("Suchen in:"));
  }
  dialog.setLabelText(QFileDialog::Accept, save ? QStringLiteral("&Speichern") : QStringLiteral("\u00d6&ffnen"));
  dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
  dialog.setDefaultSuffix(default_suffix_);

  if (!name_filters_.isEmpty()) {
    dialog.setNameFilters(name_filters_);
    const bool in_list = filter_index_ >= 1 && filter_index_ <= name_filters_.size();
    dialog.selectNameFilter(name_filters_.at(in_list ? filter_index_ - 1 : 0));
  }

  dialog.setDirectory(QDir::currentPath());
  if (!file_name_.isEmpty()) {
    // A full name opens the dialog in its folder; if that folder is gone,
    // offer the bare name in the current directory.
    const QFileInfo kept(file_name_);
    dialog.selectFile(kept.absoluteDir().exists() ? file_name_ : kept.fileName());
  }

  if (save) {
    // The save dialog keeps its size.
    dialog.setSizeGripEnabled(false);
    dialog.setFixedSize(dialog.sizeHint());
  }

  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;

  file_name_ = files.first();
  if (!name_filters_.isEmpty()) {
    const qsizetype at = SelectedTypeIndex(dialog, name_filters_);
    filter_index_ = at >= 0 && at < name_filters_.size() ? static_cast<int>(at) + 1 : 1;
  }
  QDir::setCurrent(QFileInfo(file_name_).absolutePath());
  return file_name_;
}

}  // namespace tessaplex
