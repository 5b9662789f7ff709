// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes the system calls of a save fail on purpose, as a full disk or a
// failing device would, without root and without a real small disk.
//
// The calls write, fsync, fdatasync, close and rename are wrapped, either
// by linking the library `tessaplex_fault_injection` into a test (its
// definitions take precedence over the C library's) or, for another
// program, by LD_PRELOAD of `tessaplex_fault_injection_preload`. Without
// TESSAPLEX_FAULT in the environment every call goes straight through.
//
// Environment:
//   TESSAPLEX_FAULT        the failing call: write, fsync, fdatasync, close
//                          or rename
//   TESSAPLEX_FAULT_DIR    only files in this folder are affected (the
//                          descriptor's file, or rename's new name)
//   TESSAPLEX_FAULT_ERRNO  ENOSPC (default), EIO or EFBIG
//   TESSAPLEX_FAULT_AFTER  with write: how many bytes the affected files
//                          may still take; the write that reaches the limit
//                          is cut short there, as on a full disk, and every
//                          write after it fails (default 0)
//   TESSAPLEX_FAULT_RUN    a label; the byte count starts anew when it
//                          changes, so one process can run several cases

#include <cstddef>
#include <string>

namespace tessaplex::testing {

// Sets the environment above for the calls that follow in this process
// (and in the programs it starts), with a fresh TESSAPLEX_FAULT_RUN.
void InjectFault(const std::string& call, const std::string& folder, const std::string& error_name = "ENOSPC",
                 std::size_t after_bytes = 0);

// Clears it again: every call goes straight through.
void ClearFault();

}  // namespace tessaplex::testing
