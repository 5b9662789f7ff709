// SPDX-License-Identifier: GPL-3.0-or-later
// ParseInteger against a plain model of the start number syntax, written
// here from the rules rather than from the engine's code, so that a wrong
// value or a wrongly accepted text is found, not only a crash.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/error.h"
#include "engine/random.h"
#include "fuzz_input.h"

namespace {

using tessaplex::fuzz::Check;

bool IsDecimal(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDecimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool AllOf(std::string_view s, bool (*pred)(char)) {
  for (char c : s) {
    if (!pred(c)) return false;
  }
  return true;
}

std::string_view WithoutLeadingZeros(std::string_view digits) {
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  return digits;
}

// The value the text stands for, or nullopt when it is not an integer.
std::optional<std::int32_t> Model(std::string_view text) {
  std::string_view s = text;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;

  std::string_view hex_digits;
  bool hex = false;
  if (s.front() == '$' || s.front() == 'x' || s.front() == 'X') {
    hex = true;
    hex_digits = s.substr(1);
  } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    hex = true;
    hex_digits = s.substr(2);
  }
  if (hex) {
    if (hex_digits.empty() || !AllOf(hex_digits, IsHex)) return std::nullopt;
    const std::string_view significant = WithoutLeadingZeros(hex_digits);
    if (significant.size() > 8) return std::nullopt;
    const auto bits = static_cast<std::uint32_t>(std::stoul(std::string(significant), nullptr, 16));
    return static_cast<std::int32_t>(bits);
  }

  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || !AllOf(s, IsDecimal)) return std::nullopt;
  const std::string_view significant = WithoutLeadingZeros(s);
  if (significant.size() > 10) return std::nullopt;
  std::int64_t magnitude = std::stoll(std::string(significant));
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> expected = Model(text);
  try {
    const std::int32_t got = tessaplex::ParseInteger(text);
    Check(expected.has_value(), "accepted a text that is not an integer");
    Check(got == *expected, "wrong value");
  } catch (const tessaplex::NotAnInteger& e) {
    Check(!expected.has_value(), "refused a valid integer");
    // "ü" is FC in Windows-1252; the whole text, bytes as given, is quoted.
    const std::string message = "'" + std::string(text) + "' ist kein g\xFCltiger Integerwert";
    Check(e.message() == message, "wrong error message");
  }
  return 0;
}
