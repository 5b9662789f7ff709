// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ways a save can fail, as one table for the tests of the file layer,
// the window and the command-line tool; each row is injected with
// fault_injection.h (InjectFault, or the preloaded library's environment).

#include <cstddef>
#include <string>

namespace tessaplex::testing {

// One way a save can fail: the failing step as TESSAPLEX_FAULT names it,
// its error, and whether half of the bytes go through first.
struct SaveFault {
  const char* call;
  const char* error;
  bool half;  // write: the fault comes after half of the bytes (TESSAPLEX_FAULT_AFTER)
  const char* why;
};

// Every failing step of a save, for the file layer, the window and the
// command-line tool alike.
inline constexpr SaveFault kSaveFaults[] = {
    {"write", "ENOSPC", false, "the disk is full from the first byte"},
    {"write", "ENOSPC", true, "the disk fills up half way: a short write, then failure"},
    {"write", "EIO", true, "the device fails half way"},
    {"fdatasync", "ENOSPC", false, "delayed allocation: the full disk shows at the flush"},
    {"fdatasync", "EIO", false, "the device fails at the flush"},
    {"close", "EIO", false, "the error shows at close (network file systems)"},
    {"rename", "EIO", false, "the replacement itself fails"},
};

// The file sizes each fault is tried with: the smallest text with a line
// break, the 16 KiB a reader and a page cache meet at and one byte past
// it, and a text of a few write calls.
inline constexpr std::size_t kSaveFaultSizes[] = {2, 16384, 16385, std::size_t{1} << 20};

// The fault's bytes before failing, for a file of `size` bytes.
inline std::size_t FaultAfter(const SaveFault& fault, std::size_t size) { return fault.half ? size / 2 : 0; }

// A label for failure messages: "write ENOSPC (why), 16384 bytes".
inline std::string Describe(const SaveFault& fault, std::size_t size) {
  return std::string(fault.call) + " " + fault.error + " (" + fault.why + "), " + std::to_string(size) + " bytes";
}

}  // namespace tessaplex::testing
