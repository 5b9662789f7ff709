// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text_file.h"

#include <QDir>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <QSaveFile>
#endif

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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

// The descriptor that a name of an open descriptor stands for
// (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N), or nullopt.
std::optional<int> DescriptorOfName(const std::string& path) {
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (const std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
    if (!std::string_view(path).starts_with(prefix)) continue;
    const std::string digits = path.substr(prefix.size());
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
      return std::nullopt;
    }
    return std::stoi(digits);
  }
  return std::nullopt;
}

// Opens the FIFO, device or socket `path` for writing as it is. Without
// `wait`, a FIFO without a reader fails at once instead of blocking.
// Returns -1 on failure, and when `path` has become a regular file or a
// folder since it was looked at: such a file is never written in place.
int OpenDirect(const std::string& path, WaitForReader wait) {
  const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (wait == WaitForReader::kNo ? O_NONBLOCK : 0);
  const int fd = Retry([&] { return ::open(path.c_str(), flags); });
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

// The mode of files this process creates: 0666 less the umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The folder part of `path` ("." when it has none).
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The mkostemp pattern of the temporary file beside `path`:
// ".NAME.XXXXXX", with NAME cut short so that the whole name stays within
// the file system's limit of 255 bytes even for the longest names.
std::string TempPatternFor(const std::string& path) {
  constexpr std::size_t kNameMax = 255;
  constexpr std::string_view kEnd = ".XXXXXX";
  const std::size_t slash = path.rfind('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  base.resize(std::min(base.size(), kNameMax - 1 - kEnd.size()));
  return FolderOf(path) + "/." + base + std::string(kEnd);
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

FieldTextWriter::FieldTextWriter(const QString& path, WaitForReader wait) {
  const std::string native = NativeName(path);
  const auto cannot_create = [&] { return Error(CannotCreateMessage(path)); };
  if (native.empty()) throw cannot_create();

  // Names of open descriptors are written as the descriptor is, whatever
  // file it stands for (as in "-o /dev/stdout >> log").
  if (const std::optional<int> descriptor = DescriptorOfName(native)) {
    fd_ = ::fcntl(*descriptor, F_DUPFD_CLOEXEC, 3);
    if (fd_ < 0) throw cannot_create();
    return;
  }

  // A link is followed to the file it names, which is then replaced.
  target_path_ = native;
  if (char* resolved = ::realpath(native.c_str(), nullptr)) {
    target_path_ = resolved;
    std::free(resolved);
  }
  struct stat target {};
  const bool exists = ::stat(target_path_.c_str(), &target) == 0;
  if (exists && S_ISDIR(target.st_mode)) throw cannot_create();
  if (exists && !S_ISREG(target.st_mode)) {
    // A FIFO, device or socket: replacing it would destroy the node.
    fd_ = OpenDirect(target_path_, wait);
    if (fd_ < 0) throw cannot_create();
    target_path_.clear();
    return;
  }
  // A write-protected file is not replaced, as it could not be emptied.
  if (exists && ::access(target_path_.c_str(), W_OK) != 0) throw cannot_create();

  std::string temp = TempPatternFor(target_path_);
  fd_ = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd_ < 0) throw cannot_create();
  temp_path_ = std::move(temp);
  if (!exists) {
    (void)::fchmod(fd_, NewFileMode());
    return;
  }
  // The owner first: a change of owner may clear the set-id bits.
  if (::fchown(fd_, target.st_uid, target.st_gid) == 0) {
    (void)::fchmod(fd_, target.st_mode & 07777);
    return;
  }
  // Another user's file that we may write (a shared group file): a new
  // file would be ours, so the old one is written over in place at Commit
  // and keeps its owner, group and mode. The temporary file holds the new
  // bytes until then.
  in_place_ = true;
  target_device_ = target.st_dev;
  target_inode_ = target.st_ino;
}

FieldTextWriter::~FieldTextWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_path_.empty()) ::unlink(temp_path_.c_str());
}

void FieldTextWriter::Fail() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_path_.empty()) ::unlink(temp_path_.c_str());
  temp_path_.clear();
  ThrowWriteError();
}

void FieldTextWriter::Write(std::string_view bytes) {
  if (fd_ < 0) ThrowWriteError();
  if (!WriteAll(fd_, bytes)) Fail();
  written_ += bytes.size();
}

void FieldTextWriter::Commit() {
  if (fd_ < 0) ThrowWriteError();
  if (writes_directly()) {
    if (!CloseChecked(std::exchange(fd_, -1))) ThrowWriteError();
    return;
  }
  // The bytes must be on the disk before the name points at them: a full
  // disk or an I/O error may show only here or at close.
  if (!SyncData(fd_)) Fail();
  if (in_place_) {
    CommitInPlace();
    return;
  }
  if (!CloseChecked(std::exchange(fd_, -1))) Fail();
  if (::rename(temp_path_.c_str(), target_path_.c_str()) != 0) Fail();
  temp_path_.clear();
  // Makes the new name itself durable; the file is already replaced, so a
  // failure here changes nothing the user could act on.
  const int folder = ::open(FolderOf(target_path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    (void)::fsync(folder);
    ::close(folder);
  }
}

void FieldTextWriter::CommitInPlace() {
  // The staged copy is closed (and its close checked) before the old bytes
  // are touched, then read back from its name.
  if (!CloseChecked(std::exchange(fd_, -1))) Fail();
  fd_ = Retry([&] { return ::open(temp_path_.c_str(), O_RDONLY | O_CLOEXEC); });
  if (fd_ < 0) Fail();
  const int target = Retry([&] { return ::open(target_path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW); });
  if (target < 0) Fail();
  bool done = false;
  struct stat info {};
  // Still the file that was checked, not one put in its place since.
  if (::fstat(target, &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == target_device_ &&
      info.st_ino == target_inode_) {
    // The space first, so that a full disk or quota (the owner's, not
    // ours) fails before the first old byte is overwritten.
    bool reserved = true;
#ifdef FALLOC_FL_KEEP_SIZE
    if (written_ > 0 && ::fallocate(target, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(written_)) != 0) {
      reserved = errno == EOPNOTSUPP || errno == ENOSYS;
    }
#endif
    done = reserved && CopyOver(fd_, target, written_) && SyncData(target);
  }
  if (!CloseChecked(target)) done = false;
  if (!done) Fail();
  ::close(std::exchange(fd_, -1));
  ::unlink(temp_path_.c_str());
  temp_path_.clear();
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
