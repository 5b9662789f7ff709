#pragma once
// Loading a text field's text from a file and saving it to one. Files are
// the field's Windows-1252 bytes as they are: no header, no conversion,
// CR LF line breaks. Failures are thrown as tessaplex::Error with the
// program's message, for the error box.

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/defaults.h"

namespace tessaplex {

// The field text of the file at `path`, by the reading rules of
// TextFromFileBytes: the text ends at the file's first 00 byte, CR LF, lone
// CR and lone LF each become CR LF, nothing is added at the end. The file
// is opened for reading only and read up to its first 00 byte, never more
// than `capacity` bytes of it, so a huge file is refused without reading it
// all while a huge file with an early 00 byte still loads.
// Throws Error "Datei %s kann nicht geöffnet werden" (%s: `path` in
// Windows-1252, "?" for characters without a form) when the file cannot be
// opened or read, and Error "Text überschreitet Memo-Kapazität" when the
// text would be longer than `capacity` bytes. On failure nothing is
// returned, so the caller's field keeps its text.
std::string LoadFieldText(const QString& path, std::size_t capacity = kFieldCapacity);

// Writes `bytes` as the whole content of the file at `path`, byte for byte.
// The bytes go to a temporary file in the same folder, which replaces the
// target only once every byte is written and flushed; on any failure the
// temporary file is removed and an existing file keeps its old content.
// Throws Error "Datei %s kann nicht erstellt werden" (%s as for loading)
// when the file cannot be created (a missing folder, a folder in place of
// the file, no right to create), and Error "Stream-Schreibfehler" when the
// bytes cannot be written completely (a full disk, a file size limit).
// Empty `bytes` make an empty file: refusing an empty field ("Keine
// Daten!") is the caller's check.
void SaveFieldText(const QString& path, std::string_view bytes);

}  // namespace tessaplex
