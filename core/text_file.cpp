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

bool StartsWith(const std::string& s, std::string_view prefix) { return std::string_view(s).starts_with(prefix); }

// The descriptor that a name of an open descriptor stands for
// (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N), or nullopt.
std::optional<int> DescriptorOfName(const std::string& path) {
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (const std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
    if (!StartsWith(path, prefix)) continue;
    const std::string digits = path.substr(prefix.size());
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
      return std::nullopt;
    }
    return std::stoi(digits);
  }
  return std::nullopt;
}

// Opens `path` for writing without creating, emptying or replacing it.
// Without `wait`, a FIFO without a reader fails at once instead of
// blocking. Returns -1 on failure.
int OpenDirect(const std::string& path, WaitForReader wait) {
  const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (wait == WaitForReader::kNo ? O_NONBLOCK : 0);
  const int fd = Retry([&] { return ::open(path.c_str(), flags); });
  if (fd >= 0 && wait == WaitForReader::kNo) {
    // Non-blocking only for the opening; the writes may wait.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  return fd;
}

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

  // Names of open descriptors and of devices are written as they are.
  if (const std::optional<int> descriptor = DescriptorOfName(native)) {
    fd_ = ::fcntl(*descriptor, F_DUPFD_CLOEXEC, 3);
    if (fd_ < 0) throw cannot_create();
    return;
  }
  if (StartsWith(native, "/dev/")) {
    fd_ = OpenDirect(native, wait);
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
    return;
  }
  // A write-protected file is not replaced, as it could not be emptied.
  if (exists && ::access(target_path_.c_str(), W_OK) != 0) throw cannot_create();

  const std::size_t slash = target_path_.rfind('/');
  const std::string base = slash == std::string::npos ? target_path_ : target_path_.substr(slash + 1);
  std::string temp = FolderOf(target_path_) + "/." + base + ".XXXXXX";
  fd_ = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd_ < 0) throw cannot_create();
  temp_path_ = std::move(temp);
  if (exists) {
    // The owner first: a change of owner may clear the set-id bits.
    if (::fchown(fd_, target.st_uid, target.st_gid) != 0) {
      // Not allowed for other owners; the group alone may still be kept.
      (void)::fchown(fd_, static_cast<uid_t>(-1), target.st_gid);
    }
    (void)::fchmod(fd_, target.st_mode & 07777);
  } else {
    (void)::fchmod(fd_, NewFileMode());
  }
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
  while (!bytes.empty()) {
    // Linux writes at most about 2 GiB in one call.
    const std::size_t piece = std::min<std::size_t>(bytes.size(), std::size_t{1} << 30);
    const ssize_t wrote = Retry([&] { return ::write(fd_, bytes.data(), piece); });
    if (wrote <= 0) Fail();
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
}

void FieldTextWriter::Commit() {
  if (fd_ < 0) ThrowWriteError();
  if (writes_directly()) {
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && errno != EINTR) ThrowWriteError();
    return;
  }
  // The bytes must be on the disk before the name points at them: a full
  // disk or an I/O error may show only here or at close.
#ifdef __APPLE__
  const bool synced = ::fsync(fd_) == 0;
#else
  const bool synced = Retry([&] { return ::fdatasync(fd_); }) == 0;
#endif
  if (!synced) Fail();
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0 && errno != EINTR) Fail();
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
