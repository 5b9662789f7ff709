// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What saving a file needs on Windows beyond what Qt does, for the file
// layer's Windows writer (core/text_file): which names Windows refuses or
// turns into something else, and the final step of an all-or-nothing save,
// putting the finished temporary file in place of the target.

#include <QString>
#include <string_view>

namespace tessaplex::windows_files {

// Why Windows cannot take `name` (the last part of a path) as a file of
// that name, or kNone.
enum class NameProblem {
  kNone,
  // CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9 (also with the
  // superscript digits ¹ ² ³), in any case and with any extension or
  // trailing blanks: such a name opens the device, not a file.
  kReservedDevice,
  // A dot or blank at the end: Windows drops it, so the file would get
  // another name than the one given.
  kTrailingDotOrBlank,
  // One of < > : " | ? * / \ or a control character (below U+0020).
  kForbiddenCharacter,
};

// The problem of the file name `name`, which holds no folder.
[[nodiscard]] NameProblem ProblemOfName(const QString& name);

// The message (engine/messages.h, UTF-8) that says why, empty for kNone.
[[nodiscard]] std::string_view WhyRefused(NameProblem problem);

#ifdef _WIN32
// Puts the finished file `temporary` (already flushed to the disk with
// FlushFileBuffers by the caller) in place of `target` in one step:
// ReplaceFileW when the target exists (it
// keeps the target's attributes and permissions; a target held open by
// another program without delete sharing fails and stays as it was),
// otherwise MoveFileExW with MOVEFILE_REPLACE_EXISTING and
// MOVEFILE_WRITE_THROUGH. Both names are absolute. Returns 0 on success,
// or the Windows error code (GetLastError), and then `target` is unchanged.
[[nodiscard]] unsigned long ReplaceWithTemporary(const QString& temporary, const QString& target);
#endif

}  // namespace tessaplex::windows_files
