// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/text_io.h"

#include "cli/failure.h"
#include "core/german_numbers.h"
#include "engine/cp1252.h"
#include "engine/error.h"
#include "engine/messages.h"
#include "engine/text_lines.h"

namespace tessaplex::cli {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsStandardStream(const QString& name) { return name == QStringLiteral("-"); }

[[noreturn]] void ThrowWriteError() { throw Error(messages::Windows1252Of(messages::kStreamWriteError)); }

// The line (counted from 1) that byte `offset` of a field text stands on.
std::size_t LineAt(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  for (std::size_t at = text.find(kLineBreak); at < offset; at = text.find(kLineBreak, at + 2)) ++line;
  return line;
}

// Why the UTF-8 text starting at `rest` cannot become Windows-1252: the
// first character there is either no valid UTF-8 or has no Windows-1252 form.
QString WhyNotWindows1252(std::string_view rest) {
  // A valid UTF-8 character is at most 4 bytes long.
  const QString head = QString::fromUtf8(rest.data(), static_cast<qsizetype>(std::min<std::size_t>(rest.size(), 4)));
  const char32_t c = head.toUcs4().value(0, 0xFFFD);
  if (c == 0xFFFD && !rest.starts_with("\xEF\xBF\xBD")) return QStringLiteral("kein gültiger UTF-8-Text");
  const QString code = QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
  const QString shown = QChar::isPrint(c) ? QString::fromUcs4(&c, 1) : QString();
  return "das Zeichen " + (shown.isEmpty() ? code : "\u201E" + shown + "\u201C (" + code + ")") +
         " gibt es in Windows-1252 nicht";
}

}  // namespace

std::unique_ptr<FieldTextReader> OpenFieldText(const QString& name) {
  if (IsStandardStream(name)) return std::make_unique<FieldTextReader>(0, QStringLiteral("Standardeingabe"));
  return std::make_unique<FieldTextReader>(name);
}

std::string ReadFieldText(const QString& name, TextEncoding encoding) {
  const std::unique_ptr<FieldTextReader> reader = OpenFieldText(name);
  std::string text;
  while (reader->ReadBlock(text)) {
  }
  if (encoding == TextEncoding::kWindows1252) return text;
  // Line breaks are ASCII, never part of a longer UTF-8 character, so the
  // field rules may run on the UTF-8 bytes before they are decoded.
  std::string_view utf8 = text;
  if (utf8.starts_with(kUtf8ByteOrderMark)) utf8.remove_prefix(kUtf8ByteOrderMark.size());
  std::size_t bad = 0;
  if (std::optional<std::string> decoded = cp1252::FromUtf8(utf8, &bad)) return *std::move(decoded);
  const QString shown = IsStandardStream(name) ? QStringLiteral("Standardeingabe") : name;
  throw Failure(kExitFailure, (shown + ", Zeile " + german::Integer(LineAt(utf8, bad)) + ": " +
                               WhyNotWindows1252(utf8.substr(bad)) + ".")
                                  .toStdString());
}

std::string FromCommandLine(const QString& text, const QString& what) {
  const QByteArray utf8 = text.toUtf8();
  const std::string_view view(utf8.constData(), static_cast<std::size_t>(utf8.size()));
  std::size_t bad = 0;
  if (std::optional<std::string> bytes = cp1252::FromUtf8(view, &bad)) return *std::move(bytes);
  throw Failure(kExitFailure, (what + ": " + WhyNotWindows1252(view.substr(bad)) + ".").toStdString());
}

void WriteToStandardOutput(std::string_view bytes) {
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
  if (std::fflush(stdout) != 0 || !written) ThrowWriteError();
}

ResultWriter::ResultWriter(const QString& name, TextEncoding encoding) : encoding_(encoding) {
  if (IsStandardStream(name)) return;
  // A pipe's reader may come later, as with a shell's redirection.
  file_.emplace(name, WaitForReader::kYes);
}

ResultWriter::~ResultWriter() = default;

void ResultWriter::WriteDirect(std::string_view bytes) {
  if (file_) {
    file_->Write(bytes);
  } else {
    WriteToStandardOutput(bytes);
  }
}

void ResultWriter::Write(std::string_view bytes) {
  if (encoding_ == TextEncoding::kWindows1252) {
    WriteDirect(bytes);
    return;
  }
  // Windows-1252 has one byte per character, so any piece converts alone.
  utf8_ = cp1252::ToUtf8(bytes);
  WriteDirect(utf8_);
}

void ResultWriter::Finish() {
  if (file_) file_->Commit();
}

}  // namespace tessaplex::cli
