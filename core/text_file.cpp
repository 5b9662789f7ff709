// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text_file.h"

#include <QDir>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <QSaveFile>
#endif

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#endif

#include "core/file_name.h"
#include "engine/cp1252.h"
#include "engine/error.h"
#include "engine/messages.h"
#include "engine/text_lines.h"

namespace tessaplex {
namespace {

// The file name as the messages show it: native separators, Windows-1252
// bytes, "?" for each character that Windows-1252 cannot show.
std::string NameForMessage(const QString& path) {
  std::string name;
  for (const char32_t c : QDir::toNativeSeparators(path).toUcs4()) {
    const auto byte = cp1252::FromUnicode(c);
    name.push_back(byte ? static_cast<char>(*byte) : '?');
  }
  return name;
}

[[noreturn]] void ThrowTooLong() { throw Error(messages::Windows1252Of(messages::kTextTooLong)); }

[[noreturn]] void ThrowWriteError() { throw Error(messages::Windows1252Of(messages::kStreamWriteError)); }

#ifndef _WIN32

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

// --- names of open descriptors ---

// The folder of this process in /proc ("/proc/1234"), "" without one.
std::string OwnProcFolder() {
  std::string folder;
  if (char* resolved = ::realpath("/proc/self", nullptr)) {
    folder = resolved;
    std::free(resolved);
  }
  return folder;
}

// Whether `folder` (no links) is a descriptor folder of this process in
// /proc: /proc/PID/fd or /proc/PID/task/TID/fd.
bool IsOwnDescriptorFolder(const std::string& folder) {
#ifdef __linux__
  struct statfs fs {};
  if (::statfs(folder.c_str(), &fs) != 0 || fs.f_type != PROC_SUPER_MAGIC) return false;
#endif
  const std::string own = OwnProcFolder();
  if (own.empty() || !folder.ends_with("/fd")) return false;
  if (folder == own + "/fd") return true;
  const std::string task = own + "/task/";
  return folder.starts_with(task) && folder.find('/', task.size()) == folder.size() - 3;
}

// The descriptor of this process that `path` stands for when its links
// lead to one (/dev/stdout, //dev/stdout, /dev/./fd/1, /proc/self/fd/1,
// /proc/thread-self/fd/1, or a link of one's own to one of these), or
// nullopt. Decided by where each link lies, not by how it is spelled.
std::optional<int> DescriptorOfName(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return std::nullopt;
    const std::string base = BaseOf(current);
    if (char* folder = ::realpath(FolderOf(current).c_str(), nullptr)) {
      const bool descriptors = IsOwnDescriptorFolder(folder);
      std::free(folder);
      if (descriptors) {
        if (base.empty() || base.size() > 9 ||
            !std::all_of(base.begin(), base.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
          return std::nullopt;
        }
        return std::stoi(base);
      }
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) return std::nullopt;
    link.resize(static_cast<std::size_t>(length));
    if (link.front() != '/') link.insert(0, FolderOf(current) + "/");
    current = std::move(link);
  }
  return std::nullopt;
}

// --- temporary files and the termination signals ---

// The temporary files of the saves under way, for the signal handlers: a
// fixed table whose entries are published with an atomic flag, so that a
// handler may read them without a lock.
struct StagedEntry {
  std::atomic<bool> used{false};
  int folder = -1;
  char name[NAME_MAX + 1] = {};
};
StagedEntry g_staged[16];
static_assert(std::atomic<bool>::is_always_lock_free);

// Enters `name` in `folder`; the entry's number, or -1 when the table is
// full (the file is then only removed by its writer).
int RememberStaged(int folder, const std::string& name) {
  static std::mutex mutex;
  const std::lock_guard lock(mutex);
  for (int i = 0; i < static_cast<int>(std::size(g_staged)); ++i) {
    StagedEntry& entry = g_staged[i];
    if (entry.used.load()) continue;
    entry.folder = folder;
    const std::size_t length = std::min(name.size(), sizeof entry.name - 1);
    std::memcpy(entry.name, name.data(), length);
    entry.name[length] = '\0';
    entry.used.store(true);
    return i;
  }
  return -1;
}

void ForgetStaged(int& slot) {
  if (slot >= 0) g_staged[slot].used.store(false);
  slot = -1;
}

// Removes every temporary file entered; safe in a signal handler.
void RemoveStagedFiles() noexcept {
  for (StagedEntry& entry : g_staged) {
    if (entry.used.load()) ::unlinkat(entry.folder, entry.name, 0);
  }
}

// Copies over old text under way (the low bits) and whether a termination
// signal came (kTerminating); the signal waits for the copies to end.
constexpr unsigned kTerminating = 1u << 31;
std::atomic<unsigned> g_copies{0};
std::atomic<int> g_waiting_signal{0};
static_assert(std::atomic<unsigned>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

[[noreturn]] void EndBySignal(int signal_number) noexcept {
  RemoveStagedFiles();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
  ::_exit(128 + signal_number);  // only when the signal was blocked
}

extern "C" void OnTerminationSignal(int signal_number) {
  const unsigned before = g_copies.fetch_or(kTerminating);
  if ((before & ~kTerminating) != 0) {
    g_waiting_signal.store(signal_number);
    return;
  }
  EndBySignal(signal_number);
}

// While it lives, a termination signal waits; when the last one ends, a
// signal that came meanwhile ends the program. entered() is false when a
// signal came before: the copy must not start.
class CopyWithoutSignals {
 public:
  CopyWithoutSignals() : entered_((g_copies.fetch_add(1) & kTerminating) == 0) {}
  ~CopyWithoutSignals() {
    const unsigned before = g_copies.fetch_sub(1);
    if ((before & kTerminating) != 0 && (before & ~kTerminating) == 1 && g_waiting_signal.load() != 0) {
      EndBySignal(g_waiting_signal.load());
    }
  }
  CopyWithoutSignals(const CopyWithoutSignals&) = delete;
  CopyWithoutSignals& operator=(const CopyWithoutSignals&) = delete;
  bool entered() const { return entered_; }

 private:
  bool entered_;
};

// Creates a new hidden file beside `name` in `folder` with `mode` (less
// the umask, which the system applies): ".NAME.XXXXXX", NAME cut short so
// that the whole name stays within 255 bytes even for the longest names.
// Never follows a link and never opens a file that was there. Returns the
// descriptor and sets `created` to the name, or returns -1.
int CreateBeside(int folder, const std::string& name, mode_t mode, std::string& created) {
  constexpr std::size_t kSuffix = 7;  // ".XXXXXX"
  const std::string head = "." + name.substr(0, std::min(name.size(), NAME_MAX - 1 - kSuffix));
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
  std::vector<char> value;
  for (std::size_t at = 0; at < static_cast<std::size_t>(length);) {
    const std::string name(names.data() + at);
    at += name.size() + 1;
    if (!name.starts_with("user.") && name != "system.posix_acl_access") continue;
    const ssize_t size = ::fgetxattr(from, name.c_str(), nullptr, 0);
    if (size < 0) return false;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::fgetxattr(from, name.c_str(), value.data(), value.size());
    if (got < 0 || ::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(got), 0) != 0) return false;
  }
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

// Takes the exclusive advisory lock of `fd`, waiting for other writers.
bool LockExclusive(int fd) {
  return Retry([&] { return ::flock(fd, LOCK_EX); }) == 0;
}

#endif  // !_WIN32

}  // namespace

std::string CannotOpenMessage(const QString& name) {
  return messages::Windows1252Of(messages::kCannotOpen, NameForMessage(name));
}

std::string CannotCreateMessage(const QString& name) {
  return messages::Windows1252Of(messages::kCannotCreate, NameForMessage(name));
}

void IgnoreFileSizeLimitSignal() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

void HandleTerminationSignals() {
#ifndef _WIN32
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {};
    if (::sigaction(signal_number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
  }
#endif
}

// --- FieldTextReader ---

FieldTextReader::FieldTextReader(const QString& path, ReadableFiles files) : name_(path) {
#ifdef _WIN32
  (void)files;
  file_.setFileName(path);
  // Unbuffered: we read in large blocks ourselves and stop early.
  if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) throw Error(CannotOpenMessage(name_));
#else
  const std::string native = NativeName(path);
  const bool never_wait = files == ReadableFiles::kRegularOrDevice;
  const int fd =
      Retry([&] { return ::open(native.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | (never_wait ? O_NONBLOCK : 0)); });
  if (fd < 0) throw Error(CannotOpenMessage(name_));
  struct stat info {};
  bool usable = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
  if (usable && never_wait) {
    usable = S_ISREG(info.st_mode) || S_ISCHR(info.st_mode);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  // Unbuffered: we read in large blocks ourselves and stop early.
  if (!usable || !file_.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw Error(CannotOpenMessage(name_));
  }
#endif
  block_.resize(kFileBlockSize);
}

FieldTextReader::FieldTextReader(int fd, const QString& name) : name_(name) {
  if (!file_.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
    throw Error(CannotOpenMessage(name_));
  }
  block_.resize(kFileBlockSize);
}

qint64 FieldTextReader::FileSize() const { return file_.isSequential() ? -1 : file_.size(); }

std::optional<FileIdentity> FieldTextReader::Identity() const {
#ifdef _WIN32
  return std::nullopt;
#else
  struct stat info {};
  if (::fstat(file_.handle(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return IdentityOf(info);
#endif
}

bool FieldTextReader::ReadBlock(std::string& text) {
  if (ended_) return false;
  const qint64 got = file_.read(block_.data(), static_cast<qint64>(block_.size()));
  if (got < 0) throw Error(CannotOpenMessage(name_));
  if (got == 0) {
    ended_ = true;
    return false;
  }
  if (!decoder_.Append(std::string_view(block_.data(), static_cast<std::size_t>(got)), text)) ended_ = true;
  return true;
}

// --- LoadFieldText ---

std::string LoadFieldText(const QString& path, std::size_t capacity, ReadableFiles files) {
  FieldTextReader reader(path, files);
  std::string text;
  const qint64 size = reader.FileSize();
  if (size > 0) text.reserve(std::min(static_cast<std::size_t>(size), capacity));
  // Every file byte becomes at least one text byte, so reading stops within
  // one block of the capacity.
  while (reader.ReadBlock(text)) {
    if (text.size() > capacity) ThrowTooLong();
  }
  return text;
}

// --- FieldTextWriter ---

#ifndef _WIN32

FieldTextWriter::FieldTextWriter(const QString& path, WaitForReader wait) : path_(path) {
  const std::string native = NativeName(path);
  const auto cannot_create = [&](std::string_view why = {}) {
    Discard();
    std::string message = CannotCreateMessage(path);
    if (!why.empty()) message += ": " + messages::Windows1252Of(why);
    return Error(message);
  };
  if (native.empty()) throw cannot_create();

  // Names that lead to an open descriptor are written as the descriptor
  // is, whatever file it stands for (as in "-o /dev/stdout >> log").
  if (const std::optional<int> descriptor = DescriptorOfName(native)) {
    fd_ = ::fcntl(*descriptor, F_DUPFD_CLOEXEC, 3);
    if (fd_ < 0) throw cannot_create();
    return;
  }

  // A link is followed to the file it names, which is then replaced.
  std::string resolved_path = native;
  if (char* resolved = ::realpath(native.c_str(), nullptr)) {
    resolved_path = resolved;
    std::free(resolved);
  }
  target_path_ = BaseOf(resolved_path);
  if (target_path_.size() > NAME_MAX) throw cannot_create(messages::kNameTooLong);
  if (target_path_.empty() || target_path_ == "." || target_path_ == "..") throw cannot_create();
  // Every name from here on is looked up in this folder, however its path
  // changes meanwhile.
  folder_ = Retry([&] { return ::open(FolderOf(resolved_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (folder_ < 0) throw cannot_create();

  struct stat target {};
  // A link here is one that leads nowhere: it is replaced itself.
  exists_ = ::fstatat(folder_, target_path_.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(target.st_mode);
  if (exists_ && S_ISDIR(target.st_mode)) throw cannot_create();
  if (exists_ && !S_ISREG(target.st_mode)) {
    // A FIFO, device or socket: replacing it would destroy the node.
    fd_ = OpenDirect(folder_, target_path_, wait);
    if (fd_ < 0) throw cannot_create();
    CloseIfOpen(folder_);
    return;
  }
  // A write-protected file is not replaced, as it could not be emptied.
  if (exists_ && ::faccessat(folder_, target_path_.c_str(), W_OK, 0) != 0) throw cannot_create();

  // A new file gets 0666 less the umask from the system itself; a file
  // that replaces another starts private and gets the old one's mode below.
  fd_ = CreateBeside(folder_, target_path_, exists_ ? 0600 : 0666, temp_path_);
  if (fd_ < 0) {
    const bool folder_refuses = errno == EACCES || errno == EPERM || errno == EROFS;
    throw cannot_create(exists_ && folder_refuses ? messages::kFolderNotWritable : std::string_view());
  }
  staged_slot_ = RememberStaged(folder_, temp_path_);
  if (!exists_) return;
  target_device_ = static_cast<unsigned long long>(target.st_dev);
  target_inode_ = static_cast<unsigned long long>(target.st_ino);
  // The owner first: a change of owner may clear the set-id bits.
  if (::fchown(fd_, target.st_uid, target.st_gid) == 0) {
    if (::fchmod(fd_, target.st_mode & 07777) != 0) throw cannot_create();
    return;
  }
  // Another user's file that we may write (a shared group file): a new
  // file would be ours, so the old one is written over in place at Commit
  // and keeps its owner, group, mode and attributes. The temporary file
  // holds the new bytes until then; the file itself is opened now, and
  // only the file that was checked.
  in_place_ = true;
  target_ = OpenChecked(folder_, target_path_, O_RDWR, FileIdentity{target_device_, target_inode_});
  if (target_ < 0) throw cannot_create();
}

FieldTextWriter::~FieldTextWriter() { Discard(); }

void FieldTextWriter::Discard() noexcept {
  CloseIfOpen(fd_);
  CloseIfOpen(target_);
  if (!temp_path_.empty()) ::unlinkat(folder_, temp_path_.c_str(), 0);
  temp_path_.clear();
  ForgetStaged(staged_slot_);
  CloseIfOpen(folder_);
}

void FieldTextWriter::Fail() {
  Discard();
  ThrowWriteError();
}

void FieldTextWriter::Write(std::string_view bytes) {
  if (fd_ < 0) ThrowWriteError();
  if (!WriteAll(fd_, bytes)) Fail();
  written_ += bytes.size();
}

std::optional<FileIdentity> FieldTextWriter::DirectIdentity() const {
  if (!writes_directly() || fd_ < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return IdentityOf(info);
}

void FieldTextWriter::Commit() {
  if (fd_ < 0) ThrowWriteError();
  if (writes_directly()) {
    if (!CloseChecked(std::exchange(fd_, -1))) ThrowWriteError();
    return;
  }
  // The bytes must be on the disk before the name points at them: a full
  // disk or an I/O error may show only here or at close.
  if (!SyncData(fd_) || !CloseCheckedCopy(fd_)) Fail();
  if (in_place_) {
    CommitInPlace();
  } else {
    CommitReplace();
  }
}

void FieldTextWriter::CommitReplace() {
  const std::optional<FileIdentity> staged = IdentityOfDescriptor(fd_);
  if (!staged) Fail();
  if (exists_) {
    // The old file's ACL and attributes, and its lock: a writer in place
    // finishes before the name moves on.
    const int old = OpenChecked(folder_, target_path_, O_RDONLY, FileIdentity{target_device_, target_inode_});
    if (old >= 0) {
      const bool kept = CopyExtendedAttributes(old, fd_) && LockExclusive(old);
      if (!kept) {
        ::close(old);
        Fail();
      }
      // Held until the rename is done; closing the descriptor lets go.
      target_ = old;
    }
  }
  // Only our own file takes the name: the temporary name must still be it.
  if (IdentityOfEntry(folder_, temp_path_) != staged) Fail();
  if (::renameat(folder_, temp_path_.c_str(), folder_, target_path_.c_str()) != 0) Fail();
  temp_path_.clear();
  ForgetStaged(staged_slot_);
  const bool ours = IdentityOfEntry(folder_, target_path_) == staged;
  // Makes the new name itself durable; the file is already replaced, so a
  // failure here changes nothing the user could act on.
  (void)::fsync(folder_);
  Discard();
  if (!ours)
    throw Error(messages::Windows1252Of(messages::kStreamWriteError) + ": " +
                messages::Windows1252Of(messages::kReplacedMeanwhile));
}

void FieldTextWriter::CommitInPlace() {
  const FileIdentity identity{target_device_, target_inode_};
  // One writer at a time, for the whole copy, and still the file of that
  // name: a file put in its place meanwhile would lose this save unseen.
  if (!LockExclusive(target_) || IdentityOfEntry(folder_, target_path_) != identity) {
    Discard();
    throw Error(messages::Windows1252Of(messages::kStreamWriteError) + ": " +
                messages::Windows1252Of(messages::kReplacedMeanwhile));
  }
  struct stat old {};
  if (::fstat(target_, &old) != 0) Fail();
  const auto old_size = static_cast<std::size_t>(old.st_size);

  // The old text aside, on the disk, before its first byte changes.
  std::string backup_name;
  int backup = CreateBeside(folder_, target_path_, 0600, backup_name);
  if (backup < 0) Fail();
  int backup_slot = RememberStaged(folder_, backup_name);
  const auto drop_backup = [&] {
    CloseIfOpen(backup);
    ::unlinkat(folder_, backup_name.c_str(), 0);
    ForgetStaged(backup_slot);
  };
  if (!CopyOver(target_, backup, old_size) || !SyncData(backup) || !CloseCheckedCopy(backup)) {
    drop_backup();
    Fail();
  }

  bool done = false;
  bool restored = false;
  {
    const CopyWithoutSignals no_signals;
    if (no_signals.entered()) {
      // The space first, so that a full disk or quota (the owner's, not
      // ours) fails before the first old byte is overwritten.
      bool reserved = true;
#ifdef FALLOC_FL_KEEP_SIZE
      if (written_ > 0 && ::fallocate(target_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(written_)) != 0) {
        reserved = errno == EOPNOTSUPP || errno == ENOSYS;
      }
#endif
      done = reserved && CopyOver(fd_, target_, written_) && SyncData(target_) && CloseCheckedCopy(target_);
      if (!done) {
        restored = CopyOver(backup, target_, old_size) && SyncData(target_) && CloseCheckedCopy(target_);
      }
    } else {
      restored = true;  // nothing was touched
    }
    if (done || restored) {
      drop_backup();
    } else {
      // The only copy of the old text: it stays, and the message names it.
      CloseIfOpen(backup);
      ForgetStaged(backup_slot);
    }
    if (done) {
      // The descriptors close (and the lock goes) before a signal that
      // waited ends the program.
      Discard();
    }
  }
  if (done) return;
  if (restored) Fail();
  const std::string backup_path = FolderOf(NativeName(path_)) + "/" + backup_name;
  Discard();
  throw Error(messages::Windows1252Of(messages::kStreamWriteError) + ": " +
              messages::Windows1252Of(messages::kOldTextKeptIn, NameForMessage(NameFromNative(backup_path))));
}

#else  // _WIN32: Qt's QSaveFile, with the flush checked before the commit.

FieldTextWriter::FieldTextWriter(const QString& path, WaitForReader) {
  target_path_ = path.toStdString();
  save_file_ = std::make_unique<QSaveFile>(path);
  save_file_->setDirectWriteFallback(false);
  if (!save_file_->open(QIODevice::WriteOnly)) throw Error(CannotCreateMessage(path));
  temp_path_ = target_path_;
}

FieldTextWriter::~FieldTextWriter() = default;

std::optional<FileIdentity> FieldTextWriter::DirectIdentity() const { return std::nullopt; }

void FieldTextWriter::Fail() {
  save_file_->cancelWriting();
  ThrowWriteError();
}

void FieldTextWriter::Write(std::string_view bytes) {
  const auto size = static_cast<qint64>(bytes.size());
  if (save_file_->write(bytes.data(), size) != size) Fail();
}

void FieldTextWriter::Commit() {
  if (!save_file_->flush() || !save_file_->commit()) ThrowWriteError();
}

#endif  // _WIN32

void SaveFieldText(const QString& path, std::string_view bytes) {
  FieldTextWriter writer(path);
  writer.Write(bytes);
  writer.Commit();
}

}  // namespace tessaplex
