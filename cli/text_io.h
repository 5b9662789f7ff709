// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where tessaplex-cli differs from the window's files: standard input and
// output, devices and pipes, UTF-8 text and command-line text. Reading by
// the field rules and writing files all or nothing are the window's own
// code (core/text_file.h); its failures arrive as tessaplex::Error.

#include <QString>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/text_file.h"

namespace tessaplex::cli {

enum class TextEncoding { kWindows1252, kUtf8 };

// A block reader for the file `name`, or for standard input when `name` is
// "-" (named "Standardeingabe" in messages). Throws Error "Datei <name>
// kann nicht geöffnet werden" when it cannot be opened.
std::unique_ptr<FieldTextReader> OpenFieldText(const QString& name);

// The field text of the file `name` ("-": standard input) in pieces, read
// as the window loads a file, so that a caller may keep only what it needs
// of a text of any size. With kUtf8 each piece is turned into Windows-1252
// (a leading byte order mark is dropped); a piece never ends inside a
// character or between the CR and LF of a line break.
class FieldTextStream {
 public:
  // Throws Error "Datei <name> kann nicht geöffnet werden" when the file
  // cannot be opened.
  FieldTextStream(const QString& name, TextEncoding encoding);
  ~FieldTextStream();

  // Appends the next piece to `text` and returns true; false, appending
  // nothing, once the text has ended. Throws as ReadFieldText.
  bool ReadPiece(std::string& text);

  // Bytes of the file read so far, and the file's size (-1 for a pipe or
  // device): for progress.
  [[nodiscard]] qint64 BytesRead() const noexcept { return bytes_read_; }
  [[nodiscard]] qint64 FileSize() const;

  // The identity of the regular file read, or nullopt.
  [[nodiscard]] std::optional<FileIdentity> Identity() const { return reader_->Identity(); }

 private:
  void Decode(std::string_view utf8, std::string& text);

  QString shown_name_;
  TextEncoding encoding_;
  std::unique_ptr<FieldTextReader> reader_;
  std::string carry_;  // UTF-8 bytes of a character or line break that the next block completes
  bool at_start_ = true;
  bool ended_ = false;
  std::size_t lines_before_ = 0;  // line breaks in the pieces decoded so far
  qint64 bytes_read_ = 0;
};

// The whole field text of the file `name` ("-": standard input), read as
// the window loads a file. With kUtf8 the text is UTF-8 (a leading byte
// order mark is dropped) and is turned into Windows-1252. Throws Error
// "Datei <name> kann nicht geöffnet werden" when the file cannot be opened
// or read; with kUtf8, Failure (kExitFailure) naming the line when the text
// is not valid UTF-8 or holds a character that Windows-1252 lacks.
std::string ReadFieldText(const QString& name, TextEncoding encoding);

// The Windows-1252 bytes of command-line text. Throws Failure (kExitFailure)
// naming `what` (for example "Schlüsselwort") and the character when the
// text holds a character that Windows-1252 lacks, or a byte that is no
// UTF-8 (typed in a terminal of another encoding, NameFromNative).
std::string FromCommandLine(const QString& text, const QString& what);

// UTF-8 text as the terminal may show it: each control character (C0 but
// the line break, DEL, C1) becomes "\xNN", so that a file's bytes can
// neither move the cursor nor change the terminal.
[[nodiscard]] std::string ForTerminal(std::string_view utf8);

// Writes `bytes` unchanged to standard output and flushes it. Throws Error
// "Stream-Schreibfehler" when writing fails.
void WriteToStandardOutput(std::string_view bytes);

// Where a result goes, in pieces: the file `name`, or standard output when
// `name` is "-". A regular file is written all or nothing: it is replaced
// only at Finish, and on any failure before (or when the writer is
// destroyed unfinished) it keeps what it had. A device, pipe or socket, and
// a name of an open descriptor such as /dev/stdout, is written directly,
// as is standard output; what was written there before a failure stays
// written (see FieldTextWriter).
class ResultWriter {
 public:
  // Opens the target. Throws Error "Datei <name> kann nicht erstellt
  // werden" when it cannot be created or opened for writing.
  ResultWriter(const QString& name, TextEncoding encoding);
  ~ResultWriter();

  // Writes Windows-1252 `bytes`, turned into UTF-8 first with kUtf8.
  // Throws Error "Stream-Schreibfehler" when writing fails.
  void Write(std::string_view bytes);

  // Flushes, and replaces a regular file. Throws Error
  // "Stream-Schreibfehler" when that fails.
  void Finish();

  // The identity of the regular file written directly (standard output
  // redirected to a file, or a name of an open descriptor), or nullopt.
  [[nodiscard]] std::optional<FileIdentity> DirectIdentity() const;

 private:
  void WriteDirect(std::string_view bytes);

  TextEncoding encoding_;
  std::string utf8_;                     // the piece in UTF-8, with kUtf8
  std::optional<FieldTextWriter> file_;  // empty for standard output
};

}  // namespace tessaplex::cli
