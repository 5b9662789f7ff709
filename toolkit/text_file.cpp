#include "toolkit/text_file.h"

#include <QDir>
#include <algorithm>

#include "engine/cp1252.h"
#include "engine/error.h"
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

[[noreturn]] void ThrowTooLong() { throw Error(std::string(kBeyondCapacityMessage)); }

[[noreturn]] void ThrowWriteError() { throw Error(std::string(kStreamWriteErrorMessage)); }

}  // namespace

std::string CannotOpenMessage(const QString& name) {
  return "Datei " + NameForMessage(name) + " kann nicht ge\xF6""ffnet werden";
}

std::string CannotCreateMessage(const QString& name) {
  return "Datei " + NameForMessage(name) + " kann nicht erstellt werden";
}

// --- FieldTextReader ---

FieldTextReader::FieldTextReader(const QString& path) : file_(path), name_(path) {
  // Unbuffered: we read in large blocks ourselves and stop early.
  if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) throw Error(CannotOpenMessage(name_));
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

std::string LoadFieldText(const QString& path, std::size_t capacity) {
  FieldTextReader reader(path);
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

FieldTextWriter::FieldTextWriter(const QString& path) : file_(path) {
  // Never fall back to writing the target in place: a failed write would
  // then destroy the old file.
  file_.setDirectWriteFallback(false);
  // open() creates the temporary file; failing here means nothing can be
  // created at this place.
  if (!file_.open(QIODevice::WriteOnly)) throw Error(CannotCreateMessage(path));
}

void FieldTextWriter::Write(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const qint64 wrote = file_.write(bytes.data() + done, static_cast<qint64>(bytes.size() - done));
    if (wrote <= 0) {
      file_.cancelWriting();
      ThrowWriteError();  // ~QSaveFile removes the temporary file
    }
    done += static_cast<std::size_t>(wrote);
  }
}

void FieldTextWriter::Commit() {
  // commit() flushes, syncs and renames; on failure it removes the
  // temporary file and leaves the target untouched.
  if (!file_.commit()) ThrowWriteError();
}

void SaveFieldText(const QString& path, std::string_view bytes) {
  FieldTextWriter writer(path);
  writer.Write(bytes);
  writer.Commit();
}

}  // namespace tessaplex
