// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/posix_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <random>
#include <thread>
#include <utility>
#include <vector>
#ifdef __linux__
#include <sys/xattr.h>
#endif

namespace tessaplex::file_internal {

// Opens the FIFO, device or socket `name` in `folder` for writing as it
// is. Without `wait`, a FIFO without a reader fails at once instead of
// blocking. Returns -1 on failure, and when `name` has become a regular
// file, a folder or a link since it was looked at: such a file is never
// written in place.
int OpenDirect(int folder, const std::string& name, WaitForReader wait) {
  const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW | (wait == WaitForReader::kNo ? O_NONBLOCK : 0);
  const int fd = Retry([&] { return ::openat(folder, name.c_str(), flags); });
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  if (wait == WaitForReader::kNo) {
    // Non-blocking only for the opening; the writes may wait.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  return fd;
}

// Writes all of `bytes` to `fd`, retrying short writes. False on failure.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // Linux writes at most about 2 GiB in one call.
    const std::size_t piece = std::min<std::size_t>(bytes.size(), std::size_t{1} << 30);
    const ssize_t wrote = Retry([&] { return ::write(fd, bytes.data(), piece); });
    if (wrote <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

bool SyncData(int fd) {
#ifdef __APPLE__
  return ::fsync(fd) == 0;
#else
  return Retry([&] { return ::fdatasync(fd); }) == 0;
#endif
}

// Closes `fd`; EINTR counts as closed (Linux frees the descriptor).
bool CloseChecked(int fd) { return ::close(fd) == 0 || errno == EINTR; }

// Whether the errors a close of `fd` would report are none, checked on a
// copy of the descriptor so that `fd` stays usable: network file systems
// report a failed write back only at a close.
bool CloseCheckedCopy(int fd) {
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  return copy >= 0 && CloseChecked(copy);
}

void CloseIfOpen(int& fd) {
  if (fd >= 0) ::close(std::exchange(fd, -1));
}

// The folder part of `path` ("." when it has none).
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The last part of `path`.
std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<FileIdentity> IdentityOf(const struct stat& info) {
  return FileIdentity{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
}

std::optional<FileIdentity> IdentityOfDescriptor(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return IdentityOf(info);
}

// The identity of the entry `name` in `folder` itself (a link is not
// followed), or nullopt when there is none.
std::optional<FileIdentity> IdentityOfEntry(int folder, const std::string& name) {
  struct stat info {};
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return IdentityOf(info);
}

// Creates a new hidden file beside `name` in `folder` with `mode` (less
// the umask, which the system applies): ".NAME.XXXXXX", NAME cut short so
// that the whole name stays within 255 bytes even for the longest names.
// Never follows a link and never opens a file that was there. Returns the
// descriptor and sets `created` to the name, or returns -1.
int CreateBeside(int folder, const std::string& name, mode_t mode, std::string& created) {
  constexpr std::size_t kSuffix = 7;  // ".XXXXXX"
  // Appended rather than "." + substr: GCC 12 at -O3 takes the latter for
  // an overlapping copy (-Wrestrict, a false alarm) and stops the build.
  std::string head = ".";
  head.append(name, 0, std::min(name.size(), NAME_MAX - 1 - kSuffix));
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = head + ".";
    for (std::size_t i = 1; i < kSuffix; ++i) candidate.push_back(kLetters[random() % (sizeof kLetters - 1)]);
    const int fd = Retry([&] {
      return ::openat(folder, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
    });
    if (fd >= 0) {
      created = std::move(candidate);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Copies the first `size` bytes of `from` over the start of `to` and cuts
// `to` there. False on failure; `to` may then be partly written.
bool CopyOver(int from, int to, std::size_t size) {
  if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0) return false;
  std::vector<char> block(kFileBlockSize);
  for (std::size_t done = 0; done < size;) {
    const ssize_t got = Retry([&] { return ::read(from, block.data(), std::min(block.size(), size - done)); });
    if (got <= 0) return false;
    if (!WriteAll(to, std::string_view(block.data(), static_cast<std::size_t>(got)))) return false;
    done += static_cast<std::size_t>(got);
  }
  return Retry([&] { return ::ftruncate(to, static_cast<off_t>(size)); }) == 0;
}

// Copies the access control list and the user.* extended attributes of
// `from` to `to`. False when one that `from` has cannot be set on `to`;
// a file system without extended attributes has none to copy.
bool CopyExtendedAttributes(int from, int to) {
#ifdef __linux__
  std::vector<char> names(1024);
  ssize_t length = 0;
  for (;;) {
    length = ::flistxattr(from, names.data(), names.size());
    if (length >= 0) break;
    if (errno == ENOTSUP || errno == ENOSYS) return true;
    if (errno != ERANGE) return false;
    names.resize(names.size() * 4);
  }
  constexpr const char* kAcl = "system.posix_acl_access";
  bool has_acl = false;
  std::vector<char> value;
  for (std::size_t at = 0; at < static_cast<std::size_t>(length);) {
    const std::string name(names.data() + at);
    at += name.size() + 1;
    if (!name.starts_with("user.") && name != kAcl) continue;
    has_acl = has_acl || name == kAcl;
    const ssize_t size = ::fgetxattr(from, name.c_str(), nullptr, 0);
    if (size < 0) return false;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::fgetxattr(from, name.c_str(), value.data(), value.size());
    if (got < 0 || ::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(got), 0) != 0) return false;
  }
  // `to` took the folder's default ACL when it was created: without an ACL
  // of its own, the old file's mode alone decides, as before the save.
  if (!has_acl && ::fremovexattr(to, kAcl) != 0 && errno != ENODATA && errno != ENOTSUP) return false;
#else
  (void)from;
  (void)to;
#endif
  return true;
}

// Opens the regular file `name` in `folder` without following a link and
// without waiting, with `access` (O_RDONLY or O_RDWR); -1 when it cannot,
// or when it is not the file of `identity`.
int OpenChecked(int folder, const std::string& name, int access, const FileIdentity& identity) {
  const int fd =
      Retry([&] { return ::openat(folder, name.c_str(), access | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK); });
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || IdentityOf(info) != identity) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

LockResult LockExclusive(int fd) {
  // Asked again and again rather than waited for in flock, which no timer
  // of a program with threads can end.
  constexpr int kStepMs = 20;
  for (int waited = 0;; waited += kStepMs) {
    if (Retry([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0) return LockResult::kLocked;
    if (errno != EWOULDBLOCK) return LockResult::kFailed;
    if (waited >= kLockWaitMs) return LockResult::kHeldElsewhere;
    std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
  }
}

}  // namespace tessaplex::file_internal
