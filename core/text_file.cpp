// SPDX-License-Identifier: GPL-3.0-or-later
// The file layer's messages and its whole-file save; reading is in
// field_text_reader.cpp, writing in field_text_writer_posix.cpp (with
// in_place_commit_posix.cpp and the POSIX helpers beside it) or, on
// Windows, field_text_writer_windows.cpp.
#include "core/text_file.h"

#include <QDir>
#include <csignal>

#include "core/file_messages.h"
#include "engine/cp1252.h"
#include "engine/error.h"
#include "engine/messages.h"

namespace tessaplex {
namespace file_internal {

// Going through UCS-4 makes a character outside the BMP one code point, so an emoji becomes a
// single "?" and not one for each half of its surrogate pair. The result is Windows-1252, ready to
// be put into a message pattern as it is.
std::string NameForMessage(const QString& path) {
  std::string name;
  for (const char32_t c : QDir::toNativeSeparators(path).toUcs4()) {
    const auto byte = cp1252::FromUnicode(c);
    name.push_back(byte ? static_cast<char>(*byte) : '?');
  }
  return name;
}

void ThrowWriteError() { throw Error(messages::Windows1252Of(messages::kStreamWriteError)); }

// `why_utf8` is converted here, so the thrown text is Windows-1252 throughout. The overload below
// converts only its pattern; its value must already be Windows-1252, as NameForMessage returns it.
void ThrowWriteErrorBecause(std::string_view why_utf8) {
  throw Error(messages::Windows1252Of(messages::kStreamWriteError) + ": " + messages::Windows1252Of(why_utf8));
}

void ThrowWriteErrorBecause(const messages::Pattern<1>& why, std::string_view value_cp1252) {
  throw Error(messages::Windows1252Of(messages::kStreamWriteError) + ": " + messages::Windows1252Of(why, value_cp1252));
}

}  // namespace file_internal

using file_internal::NameForMessage;

std::string CannotOpenMessage(const QString& name) {
  return messages::Windows1252Of(messages::kCannotOpen, NameForMessage(name));
}

std::string CannotCreateMessage(const QString& name) {
  return messages::Windows1252Of(messages::kCannotCreate, NameForMessage(name));
}

void IgnoreFileSizeLimitSignal() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

// If Write or Commit throws, the writer's destructor runs during unwinding and discards the
// temporary file. Commit must come last, since bytes merely written never reach a regular target.
void SaveFieldText(const QString& path, std::string_view bytes) {
  FieldTextWriter writer(path);
  writer.Write(bytes);
  writer.Commit();
}

}  // namespace tessaplex
