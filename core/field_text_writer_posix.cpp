// SPDX-License-Identifier: GPL-3.0-or-later
// FieldTextWriter on POSIX systems: opening, writing, and the replace
// path at Commit; the in-place path is in_place_commit_posix.cpp.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <utility>

#include "core/descriptor_names_posix.h"
#include "core/file_messages.h"
#include "core/file_name.h"
#include "core/posix_files.h"
#include "core/staged_files_posix.h"
#include "core/text_file.h"
#include "engine/error.h"
#include "engine/messages.h"

namespace tessaplex {

using namespace file_internal;

FieldTextWriter::FieldTextWriter(const QString& path, WaitForReader wait) {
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
  folder_path_ = FolderOf(resolved_path);
  folder_ = Retry([&] { return ::open(folder_path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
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
      const LockResult lock = CopyExtendedAttributes(old, fd_) ? LockExclusive(old) : LockResult::kFailed;
      if (lock != LockResult::kLocked) {
        ::close(old);
        if (lock == LockResult::kHeldElsewhere) {
          Discard();
          ThrowWriteErrorBecause(messages::kLockedElsewhere);
        }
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
  if (!ours) ThrowWriteErrorBecause(messages::kReplacedMeanwhile);
}

}  // namespace tessaplex
