// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The random generator and what is made with it: typed integers, shuffled
// alphabet pairs and random keys. The generator is fixed to the bit: the
// receiver of a message rebuilds the shuffled alphabets from the start
// number, so any change here breaks the exchange of texts between copies.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/alphabet.h"

namespace tessaplex {

// The generator's two rules, each written once: the step from one state to
// the next, and the draw of a value in 0..m-1 from the new state. The
// searches of the analysis run them billions of times, so they are
// constexpr and inline; Generator::Draw is the same two steps.
inline constexpr std::uint32_t kGeneratorMultiplier = 134775813u;  // 08088405h

// state * 08088405h + 1 mod 2^32.
[[nodiscard]] constexpr std::uint32_t NextState(std::uint32_t state) noexcept {
  return state * kGeneratorMultiplier + 1u;
}

// floor(state * m / 2^32): the value in 0..m-1 that `state` (already
// advanced) draws; 0 when m is 0.
[[nodiscard]] constexpr std::uint32_t DrawnValue(std::uint32_t state, std::uint32_t m) noexcept {
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(state) * m) >> 32);
}

// A linear congruential generator with one 32-bit state.
class Generator {
 public:
  explicit Generator(std::uint32_t state = 0) noexcept : state_(state) {}

  // state := milliseconds since midnight UTC of the system clock.
  void SeedFromClock();
  // state := the 32 bits of `number` (two's complement).
  void Seed(std::int32_t number) noexcept { state_ = static_cast<std::uint32_t>(number); }

  // Advances the state (NextState) and returns DrawnValue(state, m), a
  // value in 0..m-1. m must be >= 1.
  std::uint32_t Draw(std::uint32_t m) noexcept {
    state_ = NextState(state_);
    return DrawnValue(state_, m);
  }

  [[nodiscard]] std::uint32_t state() const noexcept { return state_; }

 private:
  std::uint32_t state_;
};

// The one generator of the process, shared by every command. Process-wide
// state without a lock: it belongs to the thread that first asks for it
// (the window's thread in the window program, the main thread in
// tessaplex-cli), and any other thread that asks for it is a fault, which
// a debug build asserts.
Generator& ProcessGenerator() noexcept;

// Milliseconds since midnight UTC now, 0..86399999.
std::uint32_t MillisecondsSinceMidnightUtc();

// Reads a typed integer: leading blanks (code 32 only); then either a
// hexadecimal number after "$", "x", "X", "0x" or "0X" (at most eight
// significant digits, 80000000 and above give the negative number with the
// same bits, no sign), or an optional "+"/"-" and decimal digits (leading
// zeros are decimal) in -2147483648..2147483647; nothing may follow.
// Throws NotAnInteger with "'<text>' ist kein gültiger Integerwert"
// (Windows-1252) otherwise.
[[nodiscard]] std::int32_t ParseInteger(std::string_view text);

// A permutation of `base`: m times, draw positions Draw(m) until one is not
// yet taken, then take it. `base` must not be empty.
[[nodiscard]] std::string Shuffle(Generator& generator, std::string_view base);

// Seeds from `number`, then plain := Shuffle(base), code := Shuffle(base).
[[nodiscard]] AlphabetPair RandomPair(Generator& generator, std::string_view base, std::int32_t number);

// The alphabet pair of `mode`: the standard or the extended pair in the
// normal modes (the generator and the number are not used), and in the
// random modes RandomPair of the mode's base set from `start_number`, which
// seeds `generator` as the Alphabet menu does.
[[nodiscard]] AlphabetPair PairForMode(AlphabetMode mode, Generator& generator, std::int32_t start_number);

// `count` characters drawn from `alphabet` (empty when count <= 0); the
// generator is not seeded again. `alphabet` must not be empty.
[[nodiscard]] std::string RandomKey(Generator& generator, std::string_view alphabet, std::int64_t count);

}  // namespace tessaplex
