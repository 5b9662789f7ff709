#pragma once
// Loading a text field's text from a file and saving it to one, for the
// window and for tessaplex-cli. Files are the field's Windows-1252 bytes as
// they are: no header, no conversion, CR LF line breaks. Failures are thrown
// as tessaplex::Error with the program's message (Windows-1252, without the
// "." the error box adds). Needs Qt Core only.

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <cstddef>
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
inline constexpr std::string_view kStreamWriteErrorMessage = "Stream-Schreibfehler";
// A text longer than a field holds (kFieldCapacity), loaded or made.
inline constexpr std::string_view kBeyondCapacityMessage = "Text \xFC" "berschreitet Memo-Kapazit\xE4" "t";

// Reads a file block by block as field text, so a text of any size can be
// handled in bounded memory: the text ends at the file's first 00 byte;
// CR LF, lone CR and lone LF each become CR LF, also when a CR LF pair is
// split between two blocks; nothing is added at the end. The file is
// opened for reading only.
class FieldTextReader {
 public:
  // Opens the file at `path`. Throws Error CannotOpenMessage(path) when it
  // cannot be opened (missing, a folder, no right to read).
  explicit FieldTextReader(const QString& path);

  // Reads the open descriptor `fd` (standard input), which stays open;
  // `name` stands for it in messages. Throws Error CannotOpenMessage(name)
  // when it cannot be read.
  FieldTextReader(int fd, const QString& name);

  // Appends the field text of the next block of the file to `text` and
  // returns true; returns false, appending nothing, once the text has
  // ended (at the end of the file, or after the block that held a 00
  // byte). Throws Error CannotOpenMessage when
  // reading fails.
  bool ReadBlock(std::string& text);

  // The file's size in bytes, or -1 for a pipe or device.
  qint64 FileSize() const;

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
// cannot be opened or read, and Error "Text überschreitet Memo-Kapazität"
// when the text would be longer than `capacity` bytes. On failure nothing
// is returned, so the caller's field keeps its text.
std::string LoadFieldText(const QString& path, std::size_t capacity = kFieldCapacity);

// Writes a file all or nothing: the bytes go to a temporary file in the
// same folder, which replaces the target only at Commit, once every byte
// is written and flushed. Destroyed without a successful Commit (a failure,
// an exception on the way), it removes the temporary file and an existing
// file keeps its old content.
class FieldTextWriter {
 public:
  // Throws Error CannotCreateMessage(path) when the file cannot be created
  // (a missing folder, a folder in place of the file, no right to create).
  explicit FieldTextWriter(const QString& path);

  // Appends `bytes`. Throws Error "Stream-Schreibfehler" when they cannot
  // all be written (a full disk, a file size limit); nothing is replaced.
  void Write(std::string_view bytes);

  // Replaces the target with what was written. Throws Error
  // "Stream-Schreibfehler" when that fails; the target is then untouched.
  void Commit();

 private:
  QSaveFile file_;
};

// Writes `bytes` as the whole content of the file at `path` with a
// FieldTextWriter, with its failures. Empty `bytes` make an empty file:
// refusing an empty field ("Keine Daten!") is the caller's check.
void SaveFieldText(const QString& path, std::string_view bytes);

}  // namespace tessaplex
