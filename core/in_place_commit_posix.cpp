// SPDX-License-Identifier: GPL-3.0-or-later
// FieldTextWriter::CommitInPlace: another user's group file written over
// in place under the writers' lock, its old text kept aside first and put
// back when the copy fails (POSIX).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_messages.h"
#include "core/file_name.h"
#include "core/posix_files.h"
#include "core/staged_files_posix.h"
#include "core/text_file.h"
#include "engine/error.h"
#include "engine/messages.h"

namespace tessaplex {

using namespace file_internal;

void FieldTextWriter::CommitInPlace() {
  const FileIdentity identity{target_device_, target_inode_};
  // One writer at a time, for the whole copy, and still the file of that
  // name: a file put in its place meanwhile would lose this save unseen.
  const LockResult lock = LockExclusive(target_);
  if (lock == LockResult::kHeldElsewhere) {
    Discard();
    ThrowWriteErrorBecause(messages::kLockedElsewhere);
  }
  if (lock != LockResult::kLocked || IdentityOfEntry(folder_, target_path_) != identity) {
    Discard();
    ThrowWriteErrorBecause(messages::kReplacedMeanwhile);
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
  // Where the file lies, which a link in the name given may hide.
  const std::string backup_path = folder_path_ + "/" + backup_name;
  Discard();
  ThrowWriteErrorBecause(messages::kOldTextKeptIn, NameForMessage(NameFromNative(backup_path)));
}

}  // namespace tessaplex
