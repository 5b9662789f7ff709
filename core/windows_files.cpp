// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/windows_files.h"

#include <QStringList>

#include "engine/messages.h"

#ifdef _WIN32
#include <windows.h>

#include <QDir>
#endif

namespace tessaplex::windows_files {

// The first matching rule decides: "NUL." is reported for its trailing dot, "NUL.txt" as a device.
// An empty name matches no rule and gives kNone.
NameProblem ProblemOfName(const QString& name) {
  for (const QChar c : name) {
    if (c.unicode() < 0x20 || QStringLiteral("<>:\"|?*/\\").contains(c)) return NameProblem::kForbiddenCharacter;
  }
  if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' '))) return NameProblem::kTrailingDotOrBlank;
  // The device is named by the part before the first dot, less blanks at
  // its end ("NUL .txt" is NUL too).
  QString stem = name.section(QLatin1Char('.'), 0, 0);
  while (stem.endsWith(QLatin1Char(' '))) stem.chop(1);
  stem = stem.toUpper();
  static const QStringList kDevices = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                       QStringLiteral("NUL")};
  if (kDevices.contains(stem)) return NameProblem::kReservedDevice;
  // Exactly four characters, so "com1.log" gives the stem "COM1" and is refused, while "COM10" and
  // "COMB" pass.
  if (stem.size() == 4 && (stem.startsWith(QStringLiteral("COM")) || stem.startsWith(QStringLiteral("LPT")))) {
    const QChar digit = stem.at(3);
    if ((digit >= QLatin1Char('1') && digit <= QLatin1Char('9')) || digit == QChar(0x00B9) || digit == QChar(0x00B2) ||
        digit == QChar(0x00B3)) {
      return NameProblem::kReservedDevice;
    }
  }
  return NameProblem::kNone;
}

std::string_view WhyRefused(NameProblem problem) {
  switch (problem) {
    case NameProblem::kNone:
      return {};
    case NameProblem::kReservedDevice:
      return messages::kWindowsDeviceName;
    case NameProblem::kTrailingDotOrBlank:
      return messages::kWindowsTrailingDotOrBlank;
    case NameProblem::kForbiddenCharacter:
      return messages::kWindowsForbiddenCharacter;
  }
  return {};
}

#ifdef _WIN32
unsigned long ReplaceWithTemporary(const QString& temporary, const QString& target) {
  const std::wstring from = QDir::toNativeSeparators(temporary).toStdWString();
  const std::wstring to = QDir::toNativeSeparators(target).toStdWString();
  // ReplaceFileW needs an existing target, so a new name goes straight to the move. The answer may
  // be outdated by the next call; both outcomes are handled below.
  if (GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES) {
    // No backup name is given, so the old content is not kept. The flag lets the replacement go on
    // when attributes or access rights cannot be merged.
    if (ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
      return 0;
    }
    // Read at once, because a later system call may overwrite the thread's last error.
    const DWORD error = GetLastError();
    // The target went away meanwhile: a plain move below puts the file there.
    if (error != ERROR_FILE_NOT_FOUND) return error;
  }
  // Replacing is allowed here too, in case the target appeared after the check. Without
  // MOVEFILE_COPY_ALLOWED, a move to another volume fails instead of turning into a copy that
  // could stop halfway.
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
  return GetLastError();
}
#endif

}  // namespace tessaplex::windows_files
