// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's two file dialogs, DateiLesen (open) and DateiSpeichern
// (save). Each is one object that keeps, between uses and for whichever
// command opens it next, the full name of the last chosen file and the
// position of the file type that was selected. Before each use a command
// sets the filter, the default extension and, for saving, whether to ask
// before overwriting; then execute() shows Qt's own file dialog (not the
// desktop's, so tests can drive it).

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace tessaplex {

class FileDialog {
 public:
  enum class Kind { Open, Save };

  // The captions of the shown dialogs.
  static QString OpenCaption();  // "Öffnen"
  static QString SaveCaption();  // "Speichern unter"
  // The caption of the question before overwriting a file.
  static QString OverwriteCaption();  // "Speichern unter bestätigen"

  // `object_name` names the shown QFileDialog, so tests can find it. At
  // first the kept name is empty and the kept position is 1.
  explicit FileDialog(Kind kind, QString object_name = {});

  // Replaces the file types by those of `filter`, written in the program's
  // form "description|pattern|description|pattern..." (see
  // NameFiltersFromProgramFilter). Keeps the kept position.
  void setFilter(const QString& filter);
  // The extension, without ".", added to a file name chosen without one.
  void setDefaultSuffix(const QString& suffix);
  // Save dialog only: whether choosing an existing file asks first.
  void setOverwritePrompt(bool ask);

  // Shows the dialog modally over `parent` (may be null), starting in the
  // process's current directory, offering the kept name and preselecting
  // the type at the kept position, or the first type when that position
  // lies beyond the list. The dialog accepts names of files and folders
  // that do not exist, for opening too. On a chosen file: keeps its full
  // name and the position of the selected type, makes the file's folder
  // the process's current directory (when it exists) and returns the name.
  // The window's thread only (asserted): the current directory is the
  // whole process's.
  // On cancel: keeps everything as it was and returns nullopt.
  [[nodiscard]] std::optional<QString> execute(QWidget* parent);

  // The kept full name ("" at first) and type position (from 1).
  const QString& fileName() const { return file_name_; }
  int filterIndex() const { return filter_index_; }

 private:
  Kind kind_;
  QString object_name_;
  QStringList name_filters_;
  QString default_suffix_;
  bool overwrite_prompt_ = false;
  QString file_name_;
  int filter_index_ = 1;
};

}  // namespace tessaplex
