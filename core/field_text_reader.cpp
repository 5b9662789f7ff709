// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a file as field text, block by block.
#include <algorithm>

#include "core/file_messages.h"
#include "core/text_file.h"
#include "engine/error.h"
#include "engine/messages.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_name.h"
#include "core/posix_files.h"
#endif

namespace tessaplex {
namespace {

// Reads a file, or a descriptor the caller already holds, in blocks of kFileBlockSize and runs
// them through one decoder that appends field text to the caller's string. A descriptor opened
// here from a path is closed with file_; one passed in stays open. The decoder and ended_ carry
// over between ReadBlock calls, so a reader goes through its input once, front to back.
// LoadFieldText drives that loop and gives up once the text outgrows its capacity.
[[noreturn]] void ThrowTooLong() { throw Error(messages::Windows1252Of(messages::kTextTooLong)); }

}  // namespace

#ifndef _WIN32
using file_internal::IdentityOf;
using file_internal::Retry;
#endif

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
  // Opening a FIFO that has no writer would block; O_NONBLOCK returns at once, so the type check
  // below can turn it down. The flag is cleared afterwards so that reads from a device wait for
  // data.
  const int fd =
      Retry([&] { return ::open(native.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | (never_wait ? O_NONBLOCK : 0)); });
  if (fd < 0) throw Error(CannotOpenMessage(name_));
  struct stat info {};
  // open() with O_RDONLY succeeds on a directory, so it has to be refused here.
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
  // When Append returns false the text ends early: this call still returns true for what the block
  // gave, and the next returns false without reading.
  if (!decoder_.Append(std::string_view(block_.data(), static_cast<std::size_t>(got)), text)) ended_ = true;
  return true;
}

// --- LoadFieldText ---

std::string LoadFieldText(const QString& path, std::size_t capacity, ReadableFiles files) {
  FieldTextReader reader(path, files);
  std::string text;
  const qint64 size = reader.FileSize();
  // Skips the -1 of a pipe, which would turn into a huge std::size_t; the capacity bounds what a
  // large file reserves.
  if (size > 0) text.reserve(std::min(static_cast<std::size_t>(size), capacity));
  // Every file byte becomes at least one text byte, so reading stops within
  // one block of the capacity.
  while (reader.ReadBlock(text)) {
    if (text.size() > capacity) ThrowTooLong();
  }
  return text;
}

}  // namespace tessaplex
