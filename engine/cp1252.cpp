// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/cp1252.h"

#include <array>

namespace tessaplex::cp1252 {
namespace {

// Code points of bytes 80 to 9F; the rest of the code page is Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Three bytes are enough because the largest code point ToUnicode yields is 2122. The euro sign,
// 20AC, becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

char32_t ToUnicode(unsigned char b) noexcept {
  if (b >= 0x80 && b <= 0x9F) return kHighControls[b - 0x80];
  return b;
}

std::optional<unsigned char> FromUnicode(char32_t c) noexcept {
  // Code points 80 to 9F must go through the table: 81 is found there and maps to byte 81, but 80
  // is absent, since byte 80 stands for the euro sign, and gives nullopt.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

std::string ToUtf8(std::string_view bytes) {
  std::string out;
  // Room for one extra byte in eight; the string grows by itself when the text needs more.
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char ch : bytes) AppendUtf8(out, ToUnicode(static_cast<unsigned char>(ch)));
  return out;
}

std::optional<std::string> FromUtf8(std::string_view utf8, std::size_t* bad_offset) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  auto fail = [&](std::size_t at) -> std::optional<std::string> {
    if (bad_offset) *bad_offset = at;
    return std::nullopt;
  };
  while (i < utf8.size()) {
    // Kept so that a failure in a later byte still reports where the character begins.
    const std::size_t start = i;
    const auto lead = static_cast<unsigned char>(utf8[i++]);
    char32_t c;
    int more;
    if (lead < 0x80) {
      c = lead;
      more = 0;
    } else if ((lead & 0xE0) == 0xC0) {
      c = lead & 0x1F;
      more = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      c = lead & 0x0F;
      more = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      c = lead & 0x07;
      more = 3;
    } else {
      // A continuation byte (80 to BF) or F8 to FF cannot start a character.
      return fail(start);
    }
    for (int k = 0; k < more; ++k) {
      if (i >= utf8.size()) return fail(start);
      const auto cont = static_cast<unsigned char>(utf8[i++]);
      if ((cont & 0xC0) != 0x80) return fail(start);
      // Each continuation byte adds six bits: C3 BC starts with 3 and becomes 3 * 64 + 3C = FC,
      // the letter ü.
      c = (c << 6) | (cont & 0x3F);
    }
    // Overlong forms are not valid UTF-8.
    static constexpr char32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
    // C1 81 decodes to 41, which fits in one byte, so as a two-byte form it is refused.
    if (c < kMinForLength[more]) return fail(start);
    const auto b = FromUnicode(c);
    // Surrogates and every four-byte character that passed the length check end here, since the
    // code page has no byte for them.
    if (!b) return fail(start);
    out.push_back(static_cast<char>(*b));
  }
  return out;
}

}  // namespace tessaplex::cp1252
