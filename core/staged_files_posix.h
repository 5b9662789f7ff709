// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The temporary files of the saves under way and the termination signals
// (POSIX): a signal removes them before it ends the program, and one that
// comes while old text is written over waits until that copy is whole.

#include <string>

namespace tessaplex::file_internal {

// Enters the temporary file `name` in the folder open as `folder` for the
// signal handlers; the entry's number, or -1 when the table is full (the
// file is then only removed by its writer).
int RememberStaged(int folder, const std::string& name);

// Removes the entry `slot` (the file stays) and sets `slot` to -1.
void ForgetStaged(int& slot);

// While it lives, a termination signal waits; when the last one ends, a
// signal that came meanwhile ends the program. entered() is false when a
// signal came before: the copy must not start.
class CopyWithoutSignals {
 public:
  CopyWithoutSignals();
  ~CopyWithoutSignals();
  CopyWithoutSignals(const CopyWithoutSignals&) = delete;
  CopyWithoutSignals& operator=(const CopyWithoutSignals&) = delete;
  bool entered() const { return entered_; }

 private:
  bool entered_;
};

}  // namespace tessaplex::file_internal
