// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes the system calls of a save fail on purpose, as a full disk or a
// failing device would, without root and without a real small disk.
//
// The calls write, fsync, fdatasync, close, rename, renameat, ftruncate,
// fchmod and fallocate are wrapped, either
// by linking the library `tessaplex_fault_injection` into a test (its
// definitions take precedence over the C library's) or, for another
// program, by LD_PRELOAD of `tessaplex_fault_injection_preload`. Without
// TESSAPLEX_FAULT in the environment every call goes straight through.
//
// Environment:
//   TESSAPLEX_FAULT        the failing call: write, fsync, fdatasync, close,
//                          rename (renameat too), ftruncate or fchmod
//   TESSAPLEX_FAULT_DIR    only files in this folder are affected (the
//                          descriptor's file, or rename's new name)
//   TESSAPLEX_FAULT_NAME   if set, only the file of this name in the folder
//                          (the saved file itself, not its temporary files)
//   TESSAPLEX_FAULT_COUNT  if set, only this many calls fail in a run; the
//                          calls after them go through again, as after a
//                          passing fault of a device
//   TESSAPLEX_FAULT_RAISE  if set, a signal number: where the call would
//                          fail, the process sends itself this signal
//                          instead and the call goes through
//   TESSAPLEX_NO_FALLOCATE if set, fallocate of the folder's files fails
//                          with EOPNOTSUPP, as on a file system without it
//   TESSAPLEX_FAULT_ERRNO  ENOSPC (default), EIO or EFBIG
//   TESSAPLEX_FAULT_AFTER  with write: how many bytes the affected files
//                          may still take; the write that reaches the limit
//                          is cut short there, as on a full disk, and every
//                          write after it fails (default 0)
//   TESSAPLEX_FAULT_RUN    a label; the byte count starts anew when it
//                          changes, so one process can run several cases

#include <cstddef>
#include <functional>
#include <string>

namespace tessaplex::testing {

// Sets the environment above for the calls that follow in this process
// (and in the programs it starts), with a fresh TESSAPLEX_FAULT_RUN. An
// empty `name` affects every file of the folder; `count` 0 lets every call
// fail.
void InjectFault(const std::string& call, const std::string& folder, const std::string& error_name = "ENOSPC",
                 std::size_t after_bytes = 0, const std::string& name = {}, unsigned count = 0);

// Clears it again: every call goes straight through.
void ClearFault();

// Runs `hook` with the file's path at each call of `call` (fdatasync or
// close) on a file in `folder`, before the call itself, in this process
// only: a test's stand-in for another program acting at that moment. An
// empty function removes it.
void SetCallHook(const std::string& call, const std::string& folder, std::function<void(const std::string&)> hook);

}  // namespace tessaplex::testing
