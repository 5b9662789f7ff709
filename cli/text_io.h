#pragma once
// Reading texts as the window loads a file into a field, converting
// command-line text to Windows-1252, and writing results so that a file
// is either wholly replaced or left as it was.

#include <string>
#include <string_view>

#include <QString>

namespace tessaplex::cli {

enum class TextEncoding { kWindows1252, kUtf8 };

// The field text of the file `name` ("-": standard input): the text ends at
// the first 00 byte, and each CR LF, lone CR or lone LF becomes CR LF. With
// kUtf8 the bytes are first read as UTF-8 (a leading byte order mark is
// dropped) and turned into Windows-1252. Throws Failure (kExitFailure):
// "Datei <name> kann nicht geöffnet werden." when the file cannot be opened
// or read; with kUtf8, a message naming the line when the text is not
// valid UTF-8 or holds a character that Windows-1252 lacks.
std::string ReadFieldText(const QString& name, TextEncoding encoding);

// The Windows-1252 bytes of command-line text. Throws Failure (kExitFailure)
// naming `what` (for example "Schlüsselwort") and the character when the
// text holds a character that Windows-1252 lacks.
std::string FromCommandLine(const QString& text, const QString& what);

// Writes `bytes` unchanged to standard output. Throws Failure
// (kExitFailure) "Stream-Schreibfehler." when writing fails.
void WriteToStandardOutput(std::string_view bytes);

// Writes `bytes` (Windows-1252; turned into UTF-8 first with kUtf8) to the
// file `name`, or to standard output when `name` is "-". A file is written
// under a temporary name in its folder and renamed over `name` only when
// all is written, so on any failure it keeps what it had. Throws Failure
// (kExitFailure): "Datei <name> kann nicht erstellt werden." when the file
// cannot be created, "Stream-Schreibfehler." when writing fails.
void WriteResult(const QString& name, std::string_view bytes, TextEncoding encoding);

}  // namespace tessaplex::cli
