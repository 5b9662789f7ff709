// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers shared by the fuzz targets: cutting the fuzzer's bytes into the
// pieces an operation takes, the four alphabet pairs, and a loud failure
// that libFuzzer records as a crash with the offending input.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/alphabet.h"
#include "engine/random.h"

namespace tessaplex::fuzz {

// Reads pieces from the front of the fuzzer's input; past the end every
// piece is empty or zero, so any input is usable.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

  std::uint8_t Byte() {
    if (rest_.empty()) return 0;
    const auto b = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return b;
  }

  std::int32_t Int32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return static_cast<std::int32_t>(v);
  }

  // A piece whose length is given by one leading byte.
  std::string_view Short() {
    const std::size_t n = std::min<std::size_t>(Byte(), rest_.size());
    const std::string_view piece = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return piece;
  }

  std::string_view Rest() {
    const std::string_view piece = rest_;
    rest_ = {};
    return piece;
  }

 private:
  std::string_view rest_;
};

// One of the four alphabet modes, chosen by `selector`; the random modes
// take `start_number` as the start number.
inline AlphabetPair PairFor(std::uint8_t selector, std::int32_t start_number) {
  constexpr AlphabetMode kModes[] = {AlphabetMode::kStandardNormal, AlphabetMode::kStandardRandom,
                                     AlphabetMode::kExtendedNormal, AlphabetMode::kExtendedRandom};
  Generator generator;
  return PairForMode(kModes[selector % 4], generator, start_number);
}

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n", what);
  std::abort();
}

inline void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

}  // namespace tessaplex::fuzz
