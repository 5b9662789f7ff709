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

}  // namespace tessaplex::analysis::internal
