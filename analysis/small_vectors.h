// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Vectors of 32 lanes for the start number scan, in the compilers' own
// vector types (GCC and Clang): the compiler puts them in one register,
// two or four, as the instruction set it builds for allows. They are
// passed by reference only, so that no call depends on that choice.

#include <climits>
#include <cstdint>
#include <cstring>

namespace tessaplex::analysis::internal {

inline constexpr int kVectorLanes = 32;

using Bytes32 = std::uint8_t __attribute__((vector_size(kVectorLanes)));
using Words32 = std::int16_t __attribute__((vector_size(2 * kVectorLanes)));

inline constexpr Bytes32 kByteLane = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                      16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
inline constexpr Words32 kWordLane = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                      16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

template <typename Vector, typename Element>
inline void Load(Vector& v, const Element* from) noexcept {
  std::memcpy(&v, from, sizeof v);
}
template <typename Vector, typename Element>
inline void Store(Element* to, const Vector& v) noexcept {
  std::memcpy(to, &v, sizeof v);
}

// out[i] = v[i - 1] for i >= 1, out[0] = v[0]: every lane one up.
#if defined(__clang__)
#define TESSAPLEX_LANES_ONE_UP(v)                                                                                    \
  __builtin_shufflevector(v, v, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, \
                          23, 24, 25, 26, 27, 28, 29, 30)
inline void OneUp(Bytes32& out, const Bytes32& v) noexcept { out = TESSAPLEX_LANES_ONE_UP(v); }
inline void OneUp(Words32& out, const Words32& v) noexcept { out = TESSAPLEX_LANES_ONE_UP(v); }
#undef TESSAPLEX_LANES_ONE_UP
#else
inline void OneUp(Bytes32& out, const Bytes32& v) noexcept {
  constexpr Bytes32 kFrom = {0,  0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                             15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
  out = __builtin_shuffle(v, kFrom);
}
inline void OneUp(Words32& out, const Words32& v) noexcept {
  constexpr Words32 kFrom = {0,  0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                             15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
  out = __builtin_shuffle(v, kFrom);
}
#endif

// The largest of the first n lanes (1 <= n <= 32).
inline int MaxOfLanes(const Words32& v, int n) noexcept {
  Words32 m = kWordLane < static_cast<std::int16_t>(n) ? v : Words32{} + INT16_MIN;
#if defined(__clang__)
  Words32 h = __builtin_shufflevector(m, m, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 0, 1, 2, 3,
                                      4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  m = m > h ? m : h;
  h = __builtin_shufflevector(m, m, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                              0, 1, 2, 3, 4, 5, 6, 7);
  m = m > h ? m : h;
  h = __builtin_shufflevector(m, m, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7,
                              0, 1, 2, 3);
  m = m > h ? m : h;
  h = __builtin_shufflevector(m, m, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1,
                              2, 3, 0, 1);
  m = m > h ? m : h;
  h = __builtin_shufflevector(m, m, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0,
                              1, 0, 1, 0);
  m = m > h ? m : h;
#else
  constexpr Words32 kHalves[5] = {
      {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
       0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15},
      {8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
      {4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3},
      {2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1},
      {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}};
  for (const Words32& order : kHalves) {
    const Words32 h = __builtin_shuffle(m, order);
    m = m > h ? m : h;
  }
#endif
  return m[0];
}

// MaxOfLanes(a, n) + MaxOfLanes(b, n), both folded in one vector: the
// first step puts a's halves beside b's, and each later one folds within
// the two halves at once.
inline int SumOfMaxima(const Words32& a, const Words32& b, int n) noexcept {
  const Words32 used = kWordLane < static_cast<std::int16_t>(n) ? Words32{} : Words32{} + INT16_MIN;
  const Words32 ma = used == 0 ? a : used, mb = used == 0 ? b : used;
#if defined(__clang__)
  Words32 m = __builtin_shufflevector(ma, mb, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 32, 33, 34, 35, 36,
                                      37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47);
  Words32 h = __builtin_shufflevector(ma, mb, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 48, 49,
                                      50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63);
  m = m > h ? m : h;
  h = __builtin_shufflevector(m, m, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 24, 25, 26, 27, 28, 29, 30,
                              31, 16, 17, 18, 19, 20, 21, 22, 23);
  m = m > h ? m : h;
  h = __builtin_shufflevector(m, m, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 20, 21, 22, 23, 16, 17, 18, 19, 20,
                              21, 22, 23, 16, 17, 18, 19);
  m = m > h ? m : h;
  h = __builtin_shufflevector(m, m, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 18, 19, 16, 17, 18, 19, 16, 17, 18,
                              19, 16, 17, 18, 19, 16, 17);
  m = m > h ? m : h;
  h = __builtin_shufflevector(m, m, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 17, 16, 17, 16, 17, 16, 17, 16, 17,
                              16, 17, 16, 17, 16, 17, 16);
  m = m > h ? m : h;
#else
  constexpr Words32 kLow = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                            32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47};
  constexpr Words32 kHigh = kLow + 16;
  Words32 m = __builtin_shuffle(ma, mb, kLow);
  const Words32 high = __builtin_shuffle(ma, mb, kHigh);
  m = m > high ? m : high;
  constexpr Words32 kFolds[4] = {
      {8,  9,  10, 11, 12, 13, 14, 15, 0,  1,  2,  3,  4,  5,  6,  7,
       24, 25, 26, 27, 28, 29, 30, 31, 16, 17, 18, 19, 20, 21, 22, 23},
      {4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 20, 21, 22, 23, 16, 17, 18, 19, 20, 21, 22, 23, 16, 17, 18, 19},
      {2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 18, 19, 16, 17, 18, 19, 16, 17, 18, 19, 16, 17, 18, 19, 16, 17},
      {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 17, 16, 17, 16, 17, 16, 17, 16, 17, 16, 17, 16, 17, 16, 17, 16}};
  for (const Words32& order : kFolds) {
    const Words32 h = __builtin_shuffle(m, order);
    m = m > h ? m : h;
  }
#endif
  return m[0] + m[16];
}

// The 32 lanes of Words32 as two vectors of 16. A compiler keeps a vector
// wider than the instruction set's widest in memory, and every operation
// on it goes through loads and stores: where vectors hold 32 bytes at most
// (AVX2), a row of 32 words is two registers, the same values.
using Words16 = std::int16_t __attribute__((vector_size(kVectorLanes)));

struct WordHalves {
  Words16 low, high;

  WordHalves& operator+=(const WordHalves& other) noexcept {
    low += other.low;
    high += other.high;
    return *this;
  }
  friend WordHalves operator+(WordHalves a, const WordHalves& b) noexcept { return a += b; }
};
static_assert(sizeof(WordHalves) == sizeof(Words32));

// Half by half: a copy of the whole struct goes through memory.
inline void Load(WordHalves& v, const std::int16_t* from) noexcept {
  Load(v.low, from);
  Load(v.high, from + kVectorLanes / 2);
}
inline void Store(std::int16_t* to, const WordHalves& v) noexcept {
  Store(to, v.low);
  Store(to + kVectorLanes / 2, v.high);
}

inline constexpr Words16 kHalfLane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// Lanes 1..from take the lane below, lane 0 takes `value`, the rest stay.
inline void MoveUpToFront(Words32& v, std::int16_t value, int from) noexcept {
  Words32 up;
  OneUp(up, v);
  const Words32 moved = kWordLane <= static_cast<std::int16_t>(from) ? up : v;
  // A blend, not a store of lane 0: the next whole-vector read of the row
  // would wait for a narrow store to reach the cache.
  v = kWordLane == 0 ? Words32{} + value : moved;
}
inline void MoveUpToFront(WordHalves& v, std::int16_t value, int from) noexcept {
  const auto f = static_cast<std::int16_t>(from);
#if defined(__clang__)
  const Words16 up_low = __builtin_shufflevector(v.low, v.low, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14);
  const Words16 up_high =
      __builtin_shufflevector(v.low, v.high, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30);
#else
  constexpr Words16 kUpLow = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  constexpr Words16 kUpHigh = kHalfLane + 15;
  const Words16 up_low = __builtin_shuffle(v.low, kUpLow);
  const Words16 up_high = __builtin_shuffle(v.low, v.high, kUpHigh);
#endif
  const Words16 low = kHalfLane <= f ? up_low : v.low;
  v.high = kHalfLane + 16 <= f ? up_high : v.high;
  v.low = kHalfLane == 0 ? Words16{} + value : low;
}

// The lanes from n on at the smallest value, so that no maximum takes them.
inline void LargestOfHalves(Words16& out, const WordHalves& v, int n) noexcept {
  const auto used = static_cast<std::int16_t>(n);
  const Words16 low = kHalfLane < used ? v.low : Words16{} + INT16_MIN;
  const Words16 high = kHalfLane + 16 < used ? v.high : Words16{} + INT16_MIN;
  out = low > high ? low : high;
}

inline int MaxOfLanes(const WordHalves& v, int n) noexcept {
  Words16 m;
  LargestOfHalves(m, v, n);
#if defined(__clang__)
  Words16 h = __builtin_shufflevector(m, m, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7);
  m = m > h ? m : h;
  h = __builtin_shufflevector(m, m, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3);
  m = m > h ? m : h;
  h = __builtin_shufflevector(m, m, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1);
  m = m > h ? m : h;
  h = __builtin_shufflevector(m, m, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0);
  m = m > h ? m : h;
#else
  constexpr Words16 kFolds[4] = {{8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
                                 {4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3},
                                 {2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1},
                                 {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}};
  for (const Words16& order : kFolds) {
    const Words16 h = __builtin_shuffle(m, order);
    m = m > h ? m : h;
  }
#endif
  return m[0];
}

// As for Words32: a's and b's folded halves side by side in one vector.
inline int SumOfMaxima(const WordHalves& a, const WordHalves& b, int n) noexcept {
  Words16 ma, mb;
  LargestOfHalves(ma, a, n);
  LargestOfHalves(mb, b, n);
#if defined(__clang__)
  Words16 m = __builtin_shufflevector(ma, mb, 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23);
  Words16 h = __builtin_shufflevector(ma, mb, 8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31);
  m = m > h ? m : h;
  h = __builtin_shufflevector(m, m, 4, 5, 6, 7, 0, 1, 2, 3, 12, 13, 14, 15, 8, 9, 10, 11);
  m = m > h ? m : h;
  h = __builtin_shufflevector(m, m, 2, 3, 0, 1, 2, 3, 0, 1, 10, 11, 8, 9, 10, 11, 8, 9);
  m = m > h ? m : h;
  h = __builtin_shufflevector(m, m, 1, 0, 1, 0, 1, 0, 1, 0, 9, 8, 9, 8, 9, 8, 9, 8);
  m = m > h ? m : h;
#else
  constexpr Words16 kLow = {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23};
  constexpr Words16 kHigh = kLow + 8;
  Words16 m = __builtin_shuffle(ma, mb, kLow);
  const Words16 high = __builtin_shuffle(ma, mb, kHigh);
  m = m > high ? m : high;
  constexpr Words16 kFolds[3] = {{4, 5, 6, 7, 0, 1, 2, 3, 12, 13, 14, 15, 8, 9, 10, 11},
                                 {2, 3, 0, 1, 2, 3, 0, 1, 10, 11, 8, 9, 10, 11, 8, 9},
                                 {1, 0, 1, 0, 1, 0, 1, 0, 9, 8, 9, 8, 9, 8, 9, 8}};
  for (const Words16& order : kFolds) {
    const Words16 h = __builtin_shuffle(m, order);
    m = m > h ? m : h;
  }
#endif
  return m[0] + m[8];
}

}  // namespace tessaplex::analysis::internal
