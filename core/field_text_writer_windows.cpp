// SPDX-License-Identifier: GPL-3.0-or-later
// FieldTextWriter on Windows: the bytes go to a temporary file beside the
// target, written and flushed through its own handle, which then takes the
// target's place in one step (windows_files::ReplaceWithTemporary). Names
// that Windows refuses or changes are refused first with their reason.
#include <windows.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <mutex>

#include "core/file_messages.h"
#include "core/text_file.h"
#include "core/windows_files.h"
#include "engine/error.h"
#include "engine/messages.h"

namespace tessaplex {

using namespace file_internal;

namespace {

// The temporary file of the save under way, for the console's Ctrl+C,
// Ctrl+Break and close events, which end the program on another thread.
std::mutex staged_mutex;
HANDLE staged_file = INVALID_HANDLE_VALUE;

BOOL WINAPI RemoveStagedFile(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT ||
      event == CTRL_SHUTDOWN_EVENT) {
    const std::lock_guard lock(staged_mutex);
    if (staged_file != INVALID_HANDLE_VALUE) {
      // Removed when the process ends and the handle closes.
      FILE_DISPOSITION_INFO disposition{};
      disposition.DeleteFile = TRUE;
      SetFileInformationByHandle(staged_file, FileDispositionInfo, &disposition, sizeof disposition);
    }
  }
  return FALSE;  // the next handler, in the end Windows' own, ends the program
}

void Remember(HANDLE file) {
  const std::lock_guard lock(staged_mutex);
  staged_file = file;
}

// Windows keeps names to 255 UTF-16 units.
constexpr qsizetype kMostNameUnits = 255;

// A hidden name beside `name` that no other file has yet (made with
// CREATE_NEW below, so a clash only means another try).
QString TemporaryNameFor(const QString& name) {
  const QString suffix =
      QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
  return QLatin1Char('~') + name.left(kMostNameUnits - 1 - suffix.size()) + suffix;
}

// Whether another program keeps `target` open without letting it be
// deleted, as editors and Office do: then it cannot be replaced. Asked
// first, so that a refused replace leaves nothing of its own behind.
bool HeldOpenElsewhere(const QString& target) {
  const HANDLE probe =
      CreateFileW(target.toStdWString().c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  CloseHandle(probe);
  return false;
}

}  // namespace

void HandleTerminationSignals() { SetConsoleCtrlHandler(RemoveStagedFile, TRUE); }

FieldTextWriter::FieldTextWriter(const QString& path, WaitForReader) {
  const auto cannot_create = [&](std::string_view why = {}) {
    std::string message = CannotCreateMessage(path);
    if (!why.empty()) message += ": " + messages::Windows1252Of(why);
    return Error(message);
  };
  if (path.isEmpty()) throw cannot_create();
  const QFileInfo info(path);
  const QString name = info.fileName();
  if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) throw cannot_create();
  if (name.size() > kMostNameUnits) throw cannot_create(messages::kNameTooLong);
  if (const auto problem = windows_files::ProblemOfName(name); problem != windows_files::NameProblem::kNone) {
    throw cannot_create(windows_files::WhyRefused(problem));
  }
  target_file_ = QDir::toNativeSeparators(info.absoluteFilePath());
  target_path_ = target_file_.toStdString();
  const std::wstring target = target_file_.toStdWString();
  const DWORD attributes = GetFileAttributesW(target.c_str());
  exists_ = attributes != INVALID_FILE_ATTRIBUTES;
  // A folder is no file, and a write-protected file is not replaced.
  if (exists_ && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) throw cannot_create();

  const QString folder = QDir::toNativeSeparators(info.absolutePath());
  for (int attempt = 0; attempt < 100 && file_ == nullptr; ++attempt) {
    temp_file_ = folder + QDir::separator() + TemporaryNameFor(name);
    // No sharing but deletion: no other program reads or writes it meanwhile.
    const HANDLE file = CreateFileW(temp_file_.toStdWString().c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      file_ = file;
      break;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
    temp_file_.clear();
    throw cannot_create(exists_ && error == ERROR_ACCESS_DENIED ? messages::kFolderNotWritable : std::string_view());
  }
  if (file_ == nullptr) throw cannot_create();
  temp_path_ = temp_file_.toStdString();
  Remember(file_);
}

FieldTextWriter::~FieldTextWriter() { Discard(); }

std::optional<FileIdentity> FieldTextWriter::DirectIdentity() const { return std::nullopt; }

void FieldTextWriter::Discard() noexcept {
  if (file_ != nullptr) {
    Remember(INVALID_HANDLE_VALUE);
    CloseHandle(file_);
    file_ = nullptr;
  }
  if (!temp_file_.isEmpty()) {
    DeleteFileW(temp_file_.toStdWString().c_str());
    temp_file_.clear();
  }
}

void FieldTextWriter::Fail() {
  Discard();
  ThrowWriteError();
}

void FieldTextWriter::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::size_t{1} << 30));
    DWORD written = 0;
    if (!WriteFile(file_, bytes.data(), chunk, &written, nullptr) || written == 0) Fail();
    written_ += written;
    bytes.remove_prefix(written);
  }
}

void FieldTextWriter::Commit() {
  if (!FlushFileBuffers(file_)) Fail();
  // The hidden attribute was only for the time the file is being written.
  FILE_BASIC_INFO basic{};
  if (GetFileInformationByHandleEx(file_, FileBasicInfo, &basic, sizeof basic)) {
    basic.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN);
    if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    SetFileInformationByHandle(file_, FileBasicInfo, &basic, sizeof basic);
  }
  Remember(INVALID_HANDLE_VALUE);
  const bool closed = CloseHandle(file_) != 0;
  file_ = nullptr;
  if (!closed) Fail();
  if (exists_ && HeldOpenElsewhere(target_file_)) {
    Discard();
    ThrowWriteErrorBecause(messages::kHeldOpenElsewhere);
  }
  const unsigned long error = windows_files::ReplaceWithTemporary(temp_file_, target_file_);
  if (error != 0) {
    Discard();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_UNABLE_TO_REMOVE_REPLACED) {
      ThrowWriteErrorBecause(messages::kHeldOpenElsewhere);
    }
    ThrowWriteError();
  }
  temp_file_.clear();
}

}  // namespace tessaplex
