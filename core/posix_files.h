// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system calls of a save on POSIX systems, each checked: writing all
// bytes, the flush, the close, files created beside another, copies, the
// identity of a file, its ACL and attributes, the writers' lock. Only the
// POSIX units of the file layer use it.

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/text_file.h"

namespace tessaplex::file_internal {

// Retries a system call that was interrupted by a signal.
template <typename Call>
auto Retry(Call call) {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// Opens the FIFO, device or socket `name` in `folder` for writing as it
// is. Without `wait`, a FIFO without a reader fails at once instead of
// blocking. Returns -1 on failure, and when `name` has become a regular
// file, a folder or a link since it was looked at: such a file is never
// written in place.
int OpenDirect(int folder, const std::string& name, WaitForReader wait);

// Writes all of `bytes` to `fd`, retrying short writes. False on failure.
bool WriteAll(int fd, std::string_view bytes);

// Puts the data of `fd` on the disk (fdatasync). False on failure.
bool SyncData(int fd);

// Closes `fd`; EINTR counts as closed (Linux frees the descriptor).
bool CloseChecked(int fd);

// Whether the errors a close of `fd` would report are none, checked on a
// copy of the descriptor so that `fd` stays usable: network file systems
// report a failed write back only at a close.
bool CloseCheckedCopy(int fd);

// Closes `fd` unless it is -1, and sets it to -1.
void CloseIfOpen(int& fd);

// The folder part of `path` ("." when it has none).
std::string FolderOf(const std::string& path);

// The last part of `path`.
std::string BaseOf(const std::string& path);

// The identity of the file `info` describes, and of the file open as `fd`
// (nullopt when fstat fails).
std::optional<FileIdentity> IdentityOf(const struct stat& info);
std::optional<FileIdentity> IdentityOfDescriptor(int fd);

// The identity of the entry `name` in `folder` itself (a link is not
// followed), or nullopt when there is none.
std::optional<FileIdentity> IdentityOfEntry(int folder, const std::string& name);

// Creates a new hidden file beside `name` in `folder` with `mode` (less
// the umask, which the system applies): ".NAME.XXXXXX", NAME cut short so
// that the whole name stays within 255 bytes even for the longest names.
// Never follows a link and never opens a file that was there. Returns the
// descriptor and sets `created` to the name, or returns -1.
int CreateBeside(int folder, const std::string& name, mode_t mode, std::string& created);

// Copies the first `size` bytes of `from` over the start of `to` and cuts
// `to` there. False on failure; `to` may then be partly written.
bool CopyOver(int from, int to, std::size_t size);

// Copies the access control list and the user.* extended attributes of
// `from` to `to`, and takes from `to` an access control list that `from`
// has not (one it took from its folder's default). False when one that
// `from` has cannot be set on `to`, or `to`'s cannot be taken; a file
// system without extended attributes has none to copy.
bool CopyExtendedAttributes(int from, int to);

// Opens the regular file `name` in `folder` without following a link and
// without waiting, with `access` (O_RDONLY or O_RDWR); -1 when it cannot,
// or when it is not the file of `identity`.
int OpenChecked(int folder, const std::string& name, int access, const FileIdentity& identity);

// How long a save waits for the lock of a file that another writer holds.
// Copying a text over in place takes far less; a lock held longer belongs
// to a program that is stopped or keeps it on purpose (any user who may
// read a file may lock it), and the save would otherwise wait for good.
inline constexpr int kLockWaitMs = 5000;

// Why LockExclusive failed.
enum class LockResult { kLocked, kHeldElsewhere, kFailed };

// Takes the exclusive advisory lock of `fd`, waiting up to kLockWaitMs for
// other writers to let go.
[[nodiscard]] LockResult LockExclusive(int fd);

}  // namespace tessaplex::file_internal
