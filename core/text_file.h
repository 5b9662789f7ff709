// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loading a text field's text from a file and saving it to one, for the
// window and for tessaplex-cli. Files are the field's Windows-1252 bytes as
// they are: no header, no conversion, CR LF line breaks. Failures are thrown
// as tessaplex::Error with the program's message (Windows-1252, without the
// "." the error box adds). Names are opened by NativeName (file_name.h), so
// a name that is no valid UTF-8 is opened exactly. Needs Qt Core only.

#include <QFile>
#include <QString>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/defaults.h"
#include "engine/text_lines.h"

namespace tessaplex {

// How many file bytes a reader takes at a time.
inline constexpr std::size_t kFileBlockSize = std::size_t{1} << 18;

// The program's file messages, `name` shown with native separators in
// Windows-1252, "?" for each character without a form.
std::string CannotOpenMessage(const QString& name);    // "Datei %s kann nicht geöffnet werden"
std::string CannotCreateMessage(const QString& name);  // "Datei %s kann nicht erstellt werden"

// A file size limit (RLIMIT_FSIZE) otherwise kills the process with
// SIGXFSZ in the middle of a save; ignored, the write fails and is
// reported like a full disk. Both programs call this once at start.
void IgnoreFileSizeLimitSignal();

// SIGINT, SIGTERM and SIGHUP end the program as before, but first remove
// the temporary files of every save under way; one that arrives while a
// file is written over in place waits until that copy is whole. A signal
// that is ignored (as under nohup) stays ignored. Both programs call this
// once at start; a handler installed later for one of these signals (as
// tessaplex-cli's Ctrl+C during a search) replaces it while it lives.
void HandleTerminationSignals();

// Which file an open file is: its device and inode. Two names or
// descriptors with the same identity are the same file.
struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// Which files a reader opens by name.
enum class ReadableFiles {
  // Anything that can be read; opening a pipe waits for its writer, as a
  // command-line tool's reading does.
  kAny,
  // Regular files and character devices only; opening never waits. A
  // pipe or socket is refused as a file that cannot be opened, so a window
  // never hangs on a pipe without a writer.
  kRegularOrDevice,
};

// Reads a file block by block as field text, so a text of any size can be
// handled in bounded memory: the text ends at the file's first 00 byte;
// CR LF, lone CR and lone LF each become CR LF, also when a CR LF pair is
// split between two blocks; nothing is added at the end. The file is
// opened for reading only.
class FieldTextReader {
 public:
  // Opens the file at `path`. Throws Error CannotOpenMessage(path) when it
  // cannot be opened (missing, a folder, no right to read, or a kind of
  // file that `files` refuses).
  explicit FieldTextReader(const QString& path, ReadableFiles files = ReadableFiles::kAny);

  // Reads the open descriptor `fd` (standard input), which stays open;
  // `name` stands for it in messages. Throws Error CannotOpenMessage(name)
  // when it cannot be read.
  FieldTextReader(int fd, const QString& name);

  // Appends the field text of the next block of the file to `text` and
  // returns true; returns false, appending nothing, once the text has
  // ended (at the end of the file, or after the block that held a 00
  // byte). Throws Error CannotOpenMessage when reading fails.
  bool ReadBlock(std::string& text);

  // The file's size in bytes, or -1 for a pipe or device.
  qint64 FileSize() const;

  // The identity of the regular file read, or nullopt for a pipe, a
  // device or a socket (and on Windows).
  std::optional<FileIdentity> Identity() const;

 private:
  QFile file_;
  QString name_;
  std::vector<char> block_;
  FileTextDecoder decoder_;
  bool ended_ = false;
};

// The field text of the file at `path`, by the reader's rules, never more
// than `capacity` bytes: reading stops once the text is longer, so a huge
// file is refused without reading it all while a huge file with an early
// 00 byte still loads. Throws Error CannotOpenMessage(path) when the file
// cannot be opened or read (or `files` refuses it), and Error "Text
// überschreitet Memo-Kapazität" when the text would be longer than
// `capacity` bytes. On failure nothing is returned, so the caller's field
// keeps its text.
[[nodiscard]] std::string LoadFieldText(const QString& path, std::size_t capacity = kFieldCapacity,
                                        ReadableFiles files = ReadableFiles::kAny);

// Whether opening a pipe or FIFO for writing may wait for its reader.
enum class WaitForReader { kNo, kYes };

// Writes a file all or nothing, checking every step itself: each write,
// the flush to the disk, the close and the rename.
//
// A regular file (or a name that does not exist yet) is always replaced
// whole: the bytes go to a new temporary file in the same folder (a hidden
// name of at most 255 bytes), which replaces the target only at Commit,
// once every byte is written and on the disk. On any failure, or when the
// writer is destroyed without a successful Commit, the temporary file is
// removed and an existing target keeps its old content byte for byte. A
// replaced file keeps its permission bits, owner and group, its access
// control list and its user.* extended attributes; a new file gets 0666
// less the umask (and the folder's default ACL). A name that is a symbolic
// link replaces the file the link points to. After it is created, the
// temporary file is used only through its descriptor; before and after
// the rename the names are checked to stand for it.
//
// Another user's file that this process may write (a group file) cannot
// be replaced without taking it over, so its owner is never changed: the
// new bytes still go to the temporary file first, and only at Commit, once
// they are on the disk, they are copied over the old content in place, as
// an editor saves such a file. The old text is first copied aside into a
// second temporary file beside it and put back if the copy fails; if even
// that fails, the message names the file that holds it. The whole copy
// holds an exclusive advisory lock (flock) on the file, so that writers
// saving it at the same time follow one another, and the replace path
// takes the same lock before its rename.
//
// A FIFO, a character or block device and a socket are written directly
// and never replaced, decided by the file's type, not its name; so are the
// names that resolve to one of this process's open descriptors
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N, /proc/thread-self/fd/N, in any
// spelling and through any link), which write to that descriptor as it is
// (at its place, appending when it appends) whatever file it stands for.
// What was written there before a failure stays written.
class FieldTextWriter {
 public:
  // Throws Error CannotCreateMessage(path) when the file cannot be created
  // or opened: an empty name, a missing folder, a folder in place of the
  // file, no right to create in the folder or to write the file (a
  // write-protected file), a FIFO without a reader with WaitForReader::kNo,
  // a descriptor that is not open. A name longer than 255 bytes, and a
  // writable file in a folder where no file may be created, add why after
  // a colon (messages::kNameTooLong, kFolderNotWritable).
  explicit FieldTextWriter(const QString& path, WaitForReader wait = WaitForReader::kNo);
  ~FieldTextWriter();
  FieldTextWriter(const FieldTextWriter&) = delete;
  FieldTextWriter& operator=(const FieldTextWriter&) = delete;

  // Appends `bytes`. Throws Error "Stream-Schreibfehler" when they cannot
  // all be written (a full disk, a file size limit, an I/O error); a
  // regular target is then left as it was.
  void Write(std::string_view bytes);

  // Puts the bytes on the disk and replaces the target with them (for a
  // direct target: closes it). Throws Error "Stream-Schreibfehler" when
  // any step fails; a regular target is then left as it was. Only when a
  // failing in-place copy cannot put the old text back either, the error
  // goes on "…: Der alte Text steht in NAME" (messages::kOldTextKeptIn),
  // and that file stays. Called once.
  void Commit();

  // Whether the target is written directly rather than replaced.
  bool writes_directly() const { return temp_path_.empty(); }

  // The identity of the regular file written directly (a name of an open
  // descriptor that stands for one), or nullopt: a replaced file is a new
  // one, so reading the old one meanwhile is no conflict.
  std::optional<FileIdentity> DirectIdentity() const;

 private:
  [[noreturn]] void Fail();  // removes the temporary file and throws the write error
  void CommitReplace();
  void CommitInPlace();
  void Discard() noexcept;  // closes everything and removes the temporary file

  int fd_ = -1;  // the temporary file, or the direct target
  std::size_t written_ = 0;
  bool in_place_ = false;  // copy over the target at Commit instead of renaming
  bool exists_ = false;    // the target existed when the writer was made
  int folder_ = -1;        // the target's folder, for every name below
  int target_ = -1;        // in place: the target, opened and checked when the writer was made
  int staged_slot_ = -1;   // the temporary file's entry for the signal handlers
  unsigned long long target_device_ = 0;
  unsigned long long target_inode_ = 0;
  std::string folder_path_;  // native bytes; the path folder_ was opened by, for messages
  std::string target_path_;  // native bytes; the name in folder_ after the constructor
  std::string temp_path_;    // the temporary file's name in folder_; empty when writing directly
#ifdef _WIN32
  void* file_ = nullptr;  // the temporary file's HANDLE, open until Commit
  QString temp_file_;     // its absolute name, native separators
  QString target_file_;   // the target's absolute name, native separators
#endif
};

// Writes `bytes` as the whole content of the file at `path` with a
// FieldTextWriter, with its failures. Empty `bytes` make an empty file:
// refusing an empty field ("Keine Daten!") is the caller's check.
void SaveFieldText(const QString& path, std::string_view bytes);

}  // namespace tessaplex
