// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/text_io.h"

#include <sys/stat.h>

#include <cstdio>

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

// How many bytes of `utf8` end on a whole character that is not the CR of
// a line break, when more bytes follow: the rest waits for the next block.
std::size_t WholePrefix(std::string_view utf8) {
  std::size_t end = utf8.size();
  // A character is at most 4 bytes: look back for the lead byte of the last one.
  for (std::size_t back = 1; back <= std::min<std::size_t>(4, utf8.size()); ++back) {
    const auto byte = static_cast<unsigned char>(utf8[utf8.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (length > back) end = utf8.size() - back;
    break;
  }
  if (end > 0 && utf8[end - 1] == '\r') --end;
  return end;
}

}  // namespace

std::unique_ptr<FieldTextReader> OpenFieldText(const QString& name) {
  if (IsStandardStream(name)) return std::make_unique<FieldTextReader>(0, QStringLiteral("Standardeingabe"));
  return std::make_unique<FieldTextReader>(name);
}

FieldTextStream::FieldTextStream(const QString& name, TextEncoding encoding)
    : shown_name_(IsStandardStream(name) ? QStringLiteral("Standardeingabe") : name),
      encoding_(encoding),
      reader_(OpenFieldText(name)) {}

FieldTextStream::~FieldTextStream() = default;

qint64 FieldTextStream::FileSize() const { return reader_->FileSize(); }

bool FieldTextStream::ReadPiece(std::string& text) {
  if (ended_) return false;
  if (encoding_ == TextEncoding::kWindows1252) {
    const std::size_t before = text.size();
    const bool more = reader_->ReadBlock(text);
    bytes_read_ += static_cast<qint64>(text.size() - before);
    ended_ = !more;
    return more;
  }
  std::string utf8 = std::move(carry_);
  carry_.clear();
  while (true) {
    const std::size_t before = utf8.size();
    const bool more = reader_->ReadBlock(utf8);
    bytes_read_ += static_cast<qint64>(utf8.size() - before);
    if (!more) {
      ended_ = true;
      if (utf8.empty()) return false;
      Decode(utf8, text);
      return true;
    }
    const std::size_t whole = WholePrefix(utf8);
    if (whole == 0) continue;
    carry_ = utf8.substr(whole);
    utf8.resize(whole);
    Decode(utf8, text);
    return true;
  }
}

// Line breaks are ASCII, never part of a longer UTF-8 character, so the
// field rules may run on the UTF-8 bytes before they are decoded.
void FieldTextStream::Decode(std::string_view utf8, std::string& text) {
  if (at_start_ && utf8.starts_with(kUtf8ByteOrderMark)) utf8.remove_prefix(kUtf8ByteOrderMark.size());
  at_start_ = false;
  std::size_t bad = 0;
  const std::optional<std::string> decoded = cp1252::FromUtf8(utf8, &bad);
  if (!decoded) {
    throw Failure(kExitFailure, (shown_name_ + ", Zeile " + german::Integer(lines_before_ + LineAt(utf8, bad)) + ": " +
                                 WhyNotWindows1252(utf8.substr(bad)) + ".")
                                    .toStdString());
  }
  for (std::size_t at = utf8.find(kLineBreak); at != std::string_view::npos; at = utf8.find(kLineBreak, at + 2)) {
    ++lines_before_;
  }
  text += *decoded;
}

std::string ReadFieldText(const QString& name, TextEncoding encoding) {
  FieldTextStream stream(name, encoding);
  std::string text;
  while (stream.ReadPiece(text)) {
  }
  return text;
}

std::string FromCommandLine(const QString& text, const QString& what) {
  for (const QChar c : text) {
    // A byte that was no UTF-8 in the terminal's text (file_name.h).
    if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF) {
      throw Failure(kExitFailure, (what + ": kein gültiger UTF-8-Text (das Byte " +
                                   QStringLiteral("%1").arg(c.unicode() - 0xDC00, 2, 16).toUpper() +
                                   "); stelle das Terminal auf UTF-8 um.")
                                      .toStdString());
    }
  }
  const QByteArray utf8 = text.toUtf8();
  const std::string_view view(utf8.constData(), static_cast<std::size_t>(utf8.size()));
  std::size_t bad = 0;
  if (std::optional<std::string> bytes = cp1252::FromUtf8(view, &bad)) return *std::move(bytes);
  throw Failure(kExitFailure, (what + ": " + WhyNotWindows1252(view.substr(bad)) + ".").toStdString());
}

std::string ForTerminal(std::string_view utf8) {
  std::string shown;
  shown.reserve(utf8.size());
  const auto escape = [&](unsigned code) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", code);
    shown += hex;
  };
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    const auto byte = static_cast<unsigned char>(utf8[at]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) {
      escape(byte);
    } else if (byte == 0xC2 && at + 1 < utf8.size() && static_cast<unsigned char>(utf8[at + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[at + 1]) <= 0x9F) {
      escape(static_cast<unsigned char>(utf8[++at]));  // U+0080..U+009F
    } else {
      shown.push_back(static_cast<char>(byte));
    }
  }
  return shown;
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

std::optional<FileIdentity> ResultWriter::DirectIdentity() const {
  if (file_) return file_->DirectIdentity();
  struct stat info {};
  if (::fstat(1, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileIdentity{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
}

}  // namespace tessaplex::cli
