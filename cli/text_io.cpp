#include "cli/text_io.h"

#include <cstdio>
#include <optional>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "cli/failure.h"
#include "cli/messages.h"
#include "engine/cp1252.h"
#include "engine/text_lines.h"

namespace tessaplex::cli {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsStandardStream(const QString& name) { return name == QStringLiteral("-"); }

QString DisplayName(const QString& name) {
  return IsStandardStream(name) ? QStringLiteral("Standardeingabe") : name;
}

QByteArray ReadAllBytes(const QString& name) {
  QFile file;
  bool opened;
  if (IsStandardStream(name)) {
    opened = file.open(stdin, QIODevice::ReadOnly);
  } else {
    file.setFileName(name);
    opened = file.open(QIODevice::ReadOnly);
  }
  if (!opened) throw Failure(kExitFailure, CannotOpen(DisplayName(name)));
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) throw Failure(kExitFailure, CannotOpen(DisplayName(name)));
  return bytes;
}

// The line (counted from 1) that byte `offset` of `text` stands on, by the
// same breaks the field rules know: CR LF, lone CR, lone LF.
std::size_t LineAt(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == offset || text[i + 1] != '\n'))) ++line;
  }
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
  return "das Zeichen " + (shown.isEmpty() ? code : "\"" + shown + "\" (" + code + ")") +
         " gibt es in Windows-1252 nicht";
}

std::string Windows1252FromUtf8File(std::string_view bytes, const QString& name) {
  bytes = bytes.substr(0, bytes.find('\0'));
  if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
  std::size_t bad = 0;
  if (std::optional<std::string> text = cp1252::FromUtf8(bytes, &bad)) return *std::move(text);
  throw Failure(kExitFailure, (DisplayName(name) + ", Zeile " + QString::number(LineAt(bytes, bad)) +
                               ": " + WhyNotWindows1252(bytes.substr(bad)) + ".")
                                  .toStdString());
}

// Writes all of `bytes` to the open `file` and flushes them. Throws Failure
// "Stream-Schreibfehler." when any byte is lost.
void WriteAll(QFileDevice& file, std::string_view bytes) {
  const auto size = static_cast<qint64>(bytes.size());
  if (file.write(bytes.data(), size) != size || !file.flush()) {
    throw Failure(kExitFailure, std::string(kStreamWriteError));
  }
}

}  // namespace

std::string ReadFieldText(const QString& name, TextEncoding encoding) {
  const QByteArray file_bytes = ReadAllBytes(name);
  const std::string_view bytes(file_bytes.constData(), static_cast<std::size_t>(file_bytes.size()));
  if (encoding == TextEncoding::kUtf8) return TextFromFileBytes(Windows1252FromUtf8File(bytes, name));
  return TextFromFileBytes(bytes);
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
  if (std::fflush(stdout) != 0 || !written) throw Failure(kExitFailure, std::string(kStreamWriteError));
}

void WriteResult(const QString& name, std::string_view bytes, TextEncoding encoding) {
  std::string utf8;
  if (encoding == TextEncoding::kUtf8) {
    utf8 = cp1252::ToUtf8(bytes);
    bytes = utf8;
  }
  if (IsStandardStream(name)) {
    WriteToStandardOutput(bytes);
    return;
  }
  // A device, pipe or socket such as /dev/stdout is written directly:
  // renaming a file over it would replace the node itself.
  const QFileInfo target(name);
  if (target.exists() && !target.isFile() && !target.isDir()) {
    QFile device(name);
    if (!device.open(QIODevice::WriteOnly)) throw Failure(kExitFailure, CannotCreate(name));
    WriteAll(device, bytes);
    return;
  }
  // A regular file is written under a temporary name in its folder and
  // renamed over `name` once all is written; until then it keeps what it had.
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly)) throw Failure(kExitFailure, CannotCreate(name));
  WriteAll(file, bytes);
  if (!file.commit()) throw Failure(kExitFailure, std::string(kStreamWriteError));
}

}  // namespace tessaplex::cli
