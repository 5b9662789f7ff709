// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows-1252, the code page of every text the program handles. Each byte
// is one character. The five bytes that Windows-1252 leaves undefined (81,
// 8D, 8F, 90, 9D) map to the C1 control characters of the same value, as
// Windows does, so every byte has a Unicode form and back.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessaplex::cp1252 {

// The Unicode code point of byte b.
char32_t ToUnicode(unsigned char b) noexcept;

// The byte for code point c, or nullopt when c has no Windows-1252 form.
std::optional<unsigned char> FromUnicode(char32_t c) noexcept;

// The UTF-8 text of Windows-1252 bytes. Never fails.
[[nodiscard]] std::string ToUtf8(std::string_view bytes);

// Windows-1252 bytes of UTF-8 text. Returns nullopt when the text is not
// valid UTF-8 or holds a character with no Windows-1252 form; then
// *bad_offset (if given) is the byte offset in `utf8` of that character.
[[nodiscard]] std::optional<std::string> FromUtf8(std::string_view utf8, std::size_t* bad_offset = nullptr);

}  // namespace tessaplex::cp1252
