// SPDX-License-Identifier: GPL-3.0-or-later
// FieldTextWriter on Windows: Qt's QSaveFile, with the flush checked
// before the commit. A writer of its own for Windows may take its place.
#include <QSaveFile>

#include "core/file_messages.h"
#include "core/text_file.h"
#include "engine/error.h"

namespace tessaplex {

using file_internal::ThrowWriteError;

void HandleTerminationSignals() {}

FieldTextWriter::FieldTextWriter(const QString& path, WaitForReader) {
  target_path_ = path.toStdString();
  save_file_ = std::make_unique<QSaveFile>(path);
  save_file_->setDirectWriteFallback(false);
  if (!save_file_->open(QIODevice::WriteOnly)) throw Error(CannotCreateMessage(path));
  temp_path_ = target_path_;
}

FieldTextWriter::~FieldTextWriter() = default;

std::optional<FileIdentity> FieldTextWriter::DirectIdentity() const { return std::nullopt; }

void FieldTextWriter::Fail() {
  save_file_->cancelWriting();
  ThrowWriteError();
}

void FieldTextWriter::Write(std::string_view bytes) {
  const auto size = static_cast<qint64>(bytes.size());
  if (save_file_->write(bytes.data(), size) != size) Fail();
}

void FieldTextWriter::Commit() {
  if (!save_file_->flush() || !save_file_->commit()) ThrowWriteError();
}

}  // namespace tessaplex
