// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ways a save can fail, as one table for the tests of the file layer,
// the window and the command-line tool; each row is injected with
// fault_injection.h (InjectFault, or the preloaded library's environment).
// A save takes one of two paths: a file of our own is replaced by a new
// one (kSaveFaults), another user's group file is written over in place
// (kInPlaceSaveFaults); the steps they share share their rows.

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
  bool target_only = false;   // only the saved file itself fails (TESSAPLEX_FAULT_NAME), not its temporary files
  unsigned count = 0;         // how many calls fail before the device works again (0: every call)
  bool no_fallocate = false;  // a file system without fallocate (TESSAPLEX_NO_FALLOCATE)
};

// The steps both paths take: the new bytes are staged in a file of their own.
inline constexpr SaveFault kFullFromTheStart{"write", "ENOSPC", false, "the disk is full from the first byte"};
inline constexpr SaveFault kFullHalfWay{"write", "ENOSPC", true,
                                        "the disk fills up half way: a short write, then failure"};
inline constexpr SaveFault kDeviceFailsHalfWay{"write", "EIO", true, "the device fails half way"};
inline constexpr SaveFault kFullAtFlush{"fdatasync", "ENOSPC", false,
                                        "delayed allocation: the full disk shows at the flush"};
inline constexpr SaveFault kDeviceFailsAtFlush{"fdatasync", "EIO", false, "the device fails at the flush"};
inline constexpr SaveFault kFailsAtClose{"close", "EIO", false, "the error shows at close (network file systems)"};

// Every failing step of a save that replaces the file, for the file layer,
// the window and the command-line tool alike.
inline constexpr SaveFault kSaveFaults[] = {
    kFullFromTheStart,
    kFullHalfWay,
    kDeviceFailsHalfWay,
    kFullAtFlush,
    kDeviceFailsAtFlush,
    kFailsAtClose,
    {"rename", "EIO", false, "the replacement itself fails"},
};

// Every failing step of a save in place. The rows that fail only the saved
// file hit it after its old text was kept aside and while it is written
// over: the old text must come back.
inline constexpr SaveFault kInPlaceSaveFaults[] = {
    kFullFromTheStart,
    kFullHalfWay,
    kDeviceFailsHalfWay,
    kFullAtFlush,
    kDeviceFailsAtFlush,
    kFailsAtClose,
    {"write", "ENOSPC", true, "a full disk without fallocate, half way through writing over the old text", true, 1,
     true},
    {"write", "EIO", true, "the device fails half way through writing over the old text", true, 1},
    {"write", "EIO", false, "the device fails at the first byte written over the old text", true, 1},
    {"ftruncate", "EIO", false, "cutting off the old end fails", true, 1},
    {"fdatasync", "EIO", false, "the text written over the old one does not reach the disk", true, 1},
    {"close", "EIO", false, "the error shows at the close of the written-over file", true, 1},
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
