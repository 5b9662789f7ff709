// SPDX-License-Identifier: GPL-3.0-or-later
// Engine throughput on a 16 MiB text of mixed letters, digits, blanks and
// CR LF line breaks (fixed seed), beside a plain 256-entry byte-table
// translation of the same text: the transform is a table look-up per
// character too, plus the key cursor, so it should stay within twice the
// table's time.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "engine/alphabet.h"
#include "engine/defaults.h"
#include "engine/random.h"
#include "engine/reconstruct.h"
#include "engine/text_lines.h"
#include "engine/vigenere.h"

namespace tessaplex {
namespace {

constexpr std::size_t kTextSize = std::size_t{16} << 20;

// Capitals (the standard alphabet), small letters and digits (outside it),
// blanks, and a CR LF after every 20 to 100 characters.
std::string MakeText() {
  std::mt19937 random(20030815);
  std::uniform_int_distribution<int> line_length(20, 100);
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<int> letter(0, 25);
  std::uniform_int_distribution<int> digit(0, 9);
  std::string text;
  text.reserve(kTextSize + 128);
  while (text.size() < kTextSize) {
    for (int n = line_length(random); n > 0; --n) {
      const int k = kind(random);
      if (k < 4) {
        text += static_cast<char>('A' + letter(random));
      } else if (k < 7) {
        text += static_cast<char>('a' + letter(random));
      } else if (k < 8) {
        text += static_cast<char>('0' + digit(random));
      } else {
        text += ' ';
      }
    }
    text += kLineBreak;
  }
  text.resize(kTextSize);
  return text;
}

const std::string& Text() {
  static const std::string text = MakeText();
  return text;
}

AlphabetPair PairFor(AlphabetMode mode) {
  Generator generator;
  return PairForMode(mode, generator, -815);
}

std::string Encrypted(const AlphabetPair& pair) {
  std::string out;
  Transformer(pair, kSampleKeyWord, Direction::kEncrypt).Append(Text(), out);
  return out;
}

void SetBytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

// The yardstick: one table look-up per byte into a ready buffer.
void BM_ByteTable(benchmark::State& state) {
  std::array<unsigned char, 256> table;
  for (int b = 0; b < 256; ++b) table[b] = static_cast<unsigned char>(b);
  for (int b = 'A'; b <= 'Z'; ++b) table[b] = static_cast<unsigned char>('A' + (b - 'A' + 3) % 26);
  const std::string& text = Text();
  std::string out(text.size(), '\0');
  for (auto _ : state) {
    const auto* src = reinterpret_cast<const unsigned char*>(text.data());
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    for (std::size_t i = 0; i < text.size(); ++i) dst[i] = table[src[i]];
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  SetBytes(state, text.size());
}
BENCHMARK(BM_ByteTable)->Unit(benchmark::kMillisecond);

// Transformer::Append into a ready buffer, as the byte table does.
void BM_Append(benchmark::State& state, AlphabetMode mode, Direction direction) {
  const AlphabetPair pair = PairFor(mode);
  const std::string input = direction == Direction::kEncrypt ? Text() : Encrypted(pair);
  std::string out;
  out.reserve(input.size());
  for (auto _ : state) {
    out.clear();
    Transformer(pair, kSampleKeyWord, direction).Append(input, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  SetBytes(state, input.size());
}

// Start's whole output text, from the input field's text: line splitting,
// transform and a new output string each time.
void BM_StartOutput(benchmark::State& state, AlphabetMode mode, Direction direction) {
  const AlphabetPair pair = PairFor(mode);
  const std::string input = direction == Direction::kEncrypt ? Text() : Encrypted(pair);
  for (auto _ : state) {
    std::string out = StartOutput(input, kSampleKeyWord, pair, direction, nullptr);
    benchmark::DoNotOptimize(out.data());
  }
  SetBytes(state, input.size());
}

constexpr auto kStd = AlphabetMode::kStandardNormal;
constexpr auto kStdRnd = AlphabetMode::kStandardRandom;
constexpr auto kExt = AlphabetMode::kExtendedNormal;
constexpr auto kExtRnd = AlphabetMode::kExtendedRandom;
constexpr auto kEnc = Direction::kEncrypt;
constexpr auto kDec = Direction::kDecrypt;

#define TESSAPLEX_TRANSFORM_BENCH(fn)                                                           \
  BENCHMARK_CAPTURE(fn, standard_encrypt, kStd, kEnc)->Unit(benchmark::kMillisecond);           \
  BENCHMARK_CAPTURE(fn, standard_decrypt, kStd, kDec)->Unit(benchmark::kMillisecond);           \
  BENCHMARK_CAPTURE(fn, standard_random_encrypt, kStdRnd, kEnc)->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(fn, standard_random_decrypt, kStdRnd, kDec)->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(fn, extended_encrypt, kExt, kEnc)->Unit(benchmark::kMillisecond);           \
  BENCHMARK_CAPTURE(fn, extended_decrypt, kExt, kDec)->Unit(benchmark::kMillisecond);           \
  BENCHMARK_CAPTURE(fn, extended_random_encrypt, kExtRnd, kEnc)->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(fn, extended_random_decrypt, kExtRnd, kDec)->Unit(benchmark::kMillisecond)

TESSAPLEX_TRANSFORM_BENCH(BM_Append);
TESSAPLEX_TRANSFORM_BENCH(BM_StartOutput);

// Key reconstruction from the joined plain text and its cipher text.
void BM_Reconstruct(benchmark::State& state, AlphabetMode mode) {
  const AlphabetPair pair = PairFor(mode);
  const std::string plain = JoinLines(Text());
  std::string cipher;
  Transformer(pair, kSampleKeyWord, Direction::kEncrypt).Append(plain, cipher);
  for (auto _ : state) {
    auto key = ReconstructKey(plain, cipher, pair);
    benchmark::DoNotOptimize(key->data());
  }
  SetBytes(state, plain.size());
}
BENCHMARK_CAPTURE(BM_Reconstruct, standard, kStd)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Reconstruct, standard_random, kStdRnd)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Reconstruct, extended, kExt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Reconstruct, extended_random, kExtRnd)->Unit(benchmark::kMillisecond);

// A loaded file's bytes becoming the field's text (here with CR LF breaks
// already, and with lone LF breaks as from a Unix file).
void BM_TextFromFileBytes(benchmark::State& state, bool lf_only) {
  std::string bytes = Text();
  if (lf_only) std::erase(bytes, '\r');
  for (auto _ : state) {
    std::string text = TextFromFileBytes(bytes);
    benchmark::DoNotOptimize(text.data());
  }
  SetBytes(state, bytes.size());
}
BENCHMARK_CAPTURE(BM_TextFromFileBytes, crlf, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextFromFileBytes, lf, true)->Unit(benchmark::kMillisecond);

void BM_JoinLines(benchmark::State& state) {
  const std::string& text = Text();
  for (auto _ : state) {
    std::string joined = JoinLines(text);
    benchmark::DoNotOptimize(joined.data());
  }
  SetBytes(state, text.size());
}
BENCHMARK(BM_JoinLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaplex

BENCHMARK_MAIN();
