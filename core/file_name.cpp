// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/file_name.h"

#include <cstddef>

namespace tessaplex {
namespace {

// Both directions share this base: NameFromNative adds an undecodable byte to it and NativeName
// subtracts it again, so the round trip holds only while they agree. Utf8CharLength accepts every
// ASCII byte, so only bytes from 0x80 up are escaped.
constexpr char16_t kEscapeBase = 0xDC00;

// The length of the valid UTF-8 character at the start of `s` (at most
// `n` bytes), or 0 when it is not one: overlong forms, surrogates and code
// points above U+10FFFF are invalid.
std::size_t Utf8CharLength(const unsigned char* s, std::size_t n) {
  const unsigned char b = s[0];
  std::size_t length = 0;
  char32_t c = 0;
  if (b < 0x80) return 1;
  // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only start overlong forms, so
  // none of them counts as a lead byte.
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
    c = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    c = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    c = b & 0x07;
  } else {
    return 0;
  }
  if (n < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    c = (c << 6) | (s[i] & 0x3F);
  }
  if ((length == 3 && c < 0x800) || (length == 4 && c < 0x10000)) return 0;
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
  return length;
}

}  // namespace

QString NameFromNative(const std::string& native) {
  QString name;
  const auto* bytes = reinterpret_cast<const unsigned char*>(native.data());
  std::size_t at = 0;
  while (at < native.size()) {
    const std::size_t length = Utf8CharLength(bytes + at, native.size() - at);
    if (length == 0) {
      // Only one byte is consumed, so decoding resumes right behind it: E2 82 41 becomes U+DCE2,
      // U+DC82 and "A".
      name.append(QChar(static_cast<char16_t>(kEscapeBase + bytes[at])));
      ++at;
    } else {
      name.append(QString::fromUtf8(native.data() + at, static_cast<qsizetype>(length)));
      at += length;
    }
  }
  return name;
}

std::string NativeName(const QString& name) {
#ifdef _WIN32
  return name.toStdString();
#else
  std::string native;
  qsizetype start = 0;  // the first character not yet encoded
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t u = name.at(i).unicode();
    // Behind a high surrogate, such a unit is half of a real character, as in U+1F480 (D83D DC80),
    // and must stay with its partner to be encoded as UTF-8.
    const bool escaped_byte =
        u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF && (i == 0 || !name.at(i - 1).isHighSurrogate());
    if (!escaped_byte) continue;
    native += name.mid(start, i - start).toStdString();
    native.push_back(static_cast<char>(u - kEscapeBase));
    start = i + 1;
  }
  native += name.mid(start).toStdString();
  return native;
#endif
}

QStringList ArgumentsFromNative(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(NameFromNative(argv[i]));
  return arguments;
}

}  // namespace tessaplex
