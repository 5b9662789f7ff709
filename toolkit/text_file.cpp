#include "toolkit/text_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <vector>

#include "engine/cp1252.h"
#include "engine/error.h"
#include "engine/text_lines.h"

namespace tessaplex {
namespace {

// The file name as the error box shows it: native separators, Windows-1252
// bytes, "?" for each character that Windows-1252 cannot show.
std::string NameForMessage(const QString& path) {
  std::string name;
  for (const char32_t c : QDir::toNativeSeparators(path).toUcs4()) {
    const auto byte = cp1252::FromUnicode(c);
    name.push_back(byte ? static_cast<char>(*byte) : '?');
  }
  return name;
}

[[noreturn]] void ThrowCannotOpen(const QString& path) {
  throw Error("Datei " + NameForMessage(path) + " kann nicht ge\xF6""ffnet werden");
}

[[noreturn]] void ThrowCannotCreate(const QString& path) {
  throw Error("Datei " + NameForMessage(path) + " kann nicht erstellt werden");
}

[[noreturn]] void ThrowTooLong() { throw Error("Text \xFC""berschreitet Memo-Kapazit\xE4""t"); }

[[noreturn]] void ThrowWriteError() { throw Error("Stream-Schreibfehler"); }

}  // namespace

std::string LoadFieldText(const QString& path, std::size_t capacity) {
  QFile file(path);
  // Unbuffered: we read in large pieces ourselves and stop early.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) ThrowCannotOpen(path);

  // Every file byte before the first 00 becomes at least one text byte, so
  // more than `capacity` of them can never fit: stop reading there.
  std::string bytes;
  if (!file.isSequential()) {
    bytes.reserve(std::min(static_cast<std::size_t>(std::max<qint64>(file.size(), 0)), capacity));
  }
  std::vector<char> piece(std::size_t{1} << 16);
  for (;;) {
    const qint64 got = file.read(piece.data(), static_cast<qint64>(piece.size()));
    if (got < 0) ThrowCannotOpen(path);
    if (got == 0) break;  // end of file
    std::string_view chunk(piece.data(), static_cast<std::size_t>(got));
    const std::size_t zero = chunk.find('\0');
    if (zero != std::string_view::npos) chunk = chunk.substr(0, zero);
    if (chunk.size() > capacity - bytes.size()) ThrowTooLong();
    bytes.append(chunk);
    if (zero != std::string_view::npos) break;
  }
  file.close();

  // Lone CRs and LFs grow into CR LF, so the text may still be too long.
  std::string text = TextFromFileBytes(bytes);
  if (text.size() > capacity) ThrowTooLong();
  return text;
}

void SaveFieldText(const QString& path, std::string_view bytes) {
  QSaveFile file(path);
  // Never fall back to writing the target in place: a failed write would
  // then destroy the old file.
  file.setDirectWriteFallback(false);
  // open() creates the temporary file; failing here means nothing can be
  // created at this place.
  if (!file.open(QIODevice::WriteOnly)) ThrowCannotCreate(path);

  std::size_t done = 0;
  while (done < bytes.size()) {
    const qint64 wrote = file.write(bytes.data() + done, static_cast<qint64>(bytes.size() - done));
    if (wrote <= 0) {
      file.cancelWriting();
      ThrowWriteError();  // ~QSaveFile removes the temporary file
    }
    done += static_cast<std::size_t>(wrote);
  }
  // commit() flushes, syncs and renames; on failure it removes the
  // temporary file and leaves the target untouched.
  if (!file.commit()) ThrowWriteError();
}

}  // namespace tessaplex
