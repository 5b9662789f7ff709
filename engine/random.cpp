// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/random.h"

#include <cassert>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/error.h"
#include "engine/messages.h"

namespace tessaplex {

// Turns a start number or the clock into generator state, and that state into shuffled alphabets
// and keys. Typed numbers pass through ParseInteger, which yields the 32-bit value that RandomPair
// can seed from. Each draw advances the state of the generator passed in, so results depend on the
// order and number of draws before them. RandomPair seeds first and then shuffles twice, while
// RandomKey carries on from whatever state it finds.
Generator& ProcessGenerator() noexcept {
  static Generator generator;
  [[maybe_unused]] static const std::thread::id owner = std::this_thread::get_id();
  assert(std::this_thread::get_id() == owner && "ProcessGenerator is used from one thread only");
  return generator;
}

std::uint32_t MillisecondsSinceMidnightUtc() {
  using namespace std::chrono;
  const auto now = time_point_cast<milliseconds>(system_clock::now());
  const auto since_midnight = now - floor<days>(now);
  return static_cast<std::uint32_t>(since_midnight.count());
}

void Generator::SeedFromClock() { state_ = MillisecondsSinceMidnightUtc(); }

namespace {

[[noreturn]] void FailNotAnInteger(std::string_view text) {
  // "ü" is FC in Windows-1252.
  throw NotAnInteger(messages::Windows1252Of(messages::kNotAnInteger, text));
}

int HexValue(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::int32_t ParseInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) FailNotAnInteger(text);

  const bool hex_prefix = text[i] == '$' || text[i] == 'x' || text[i] == 'X';
  const bool hex_0x = text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X');
  if (hex_prefix || hex_0x) {
    i += hex_0x ? 2 : 1;
    if (i == text.size()) FailNotAnInteger(text);
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
      const int digit = HexValue(text[i]);
      // A value above 0FFFFFFF already fills the top four bits, which the shift would lose.
      // Leading zeros do not count towards this limit, and "$FFFFFFFF" gives -1.
      if (digit < 0 || value > 0x0FFFFFFFu) FailNotAnInteger(text);
      value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(value);
  }

  bool negative = false;
  if (text[i] == '-' || text[i] == '+') {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) FailNotAnInteger(text);
  std::uint32_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    // The limit keeps the next step inside 32 bits: at most 214748364 * 10 + 9 = 2147483649. The
    // exact range depends on the sign and is checked after the loop.
    if (c < '0' || c > '9' || value > 214748364u) FailNotAnInteger(text);
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (negative) {
    if (value > 2147483648u) FailNotAnInteger(text);
    // Negating as unsigned avoids signed overflow for 2147483648, which becomes -2147483648.
    return static_cast<std::int32_t>(0u - value);
  }
  if (value > 2147483647u) FailNotAnInteger(text);
  return static_cast<std::int32_t>(value);
}

std::string Shuffle(Generator& generator, std::string_view base) {
  const auto m = static_cast<std::uint32_t>(base.size());
  std::string result;
  result.reserve(m);
  std::vector<bool> taken(m, false);
  for (std::uint32_t round = 0; round < m; ++round) {
    std::uint32_t i;
    // A draw that hits a taken position is thrown away but has still advanced the state. For
    // "ABC", draws of 2, 2, 0, 1 give "CAB"; picking from the remaining characters instead would
    // change the alphabets a start number stands for.
    do {
      i = generator.Draw(m);
    } while (taken[i]);
    taken[i] = true;
    result.push_back(base[i]);
  }
  return result;
}

AlphabetPair RandomPair(Generator& generator, std::string_view base, std::int32_t number) {
  generator.Seed(number);
  AlphabetPair pair;
  pair.plain = Shuffle(generator, base);
  // Continues from the state the first shuffle left, so the order of these two calls is part of
  // the result.
  pair.code = Shuffle(generator, base);
  return pair;
}

std::string RandomKey(Generator& generator, std::string_view alphabet, std::int64_t count) {
  std::string key;
  // Must come before the reserve, where a negative count would turn into a huge size.
  if (count <= 0) return key;
  key.reserve(static_cast<std::size_t>(count));
  const auto n = static_cast<std::uint32_t>(alphabet.size());
  // One draw per character with repeats allowed, so a key advances the generator by exactly count
  // steps.
  for (std::int64_t k = 0; k < count; ++k) key.push_back(alphabet[generator.Draw(n)]);
  return key;
}

AlphabetPair PairForMode(AlphabetMode mode, Generator& generator, std::int32_t start_number) {
  switch (mode) {
    case AlphabetMode::kStandardNormal:
      return StandardPair();
    case AlphabetMode::kExtendedNormal:
      return ExtendedPair();
    case AlphabetMode::kStandardRandom:
    case AlphabetMode::kExtendedRandom:
      break;
  }
  // Reseeds the caller's generator, so a key drawn from it afterwards follows from the start
  // number too.
  return RandomPair(generator, BaseSet(mode), start_number);
}

}  // namespace tessaplex
