// SPDX-License-Identifier: GPL-3.0-or-later
// Shuffle pairs side by side, in four sets of 16 lanes (AVX-512) or of 8
// (AVX2). Each lane steps its own generator state
// and keeps the places it has seen in a bit mask; a draw is new when its
// bit was not set. When the mask is full the plain alphabet is done: the
// mask becomes one bit above the places, and the code alphabet starts at
// the next draw; full again with that bit, the lane draws on but nothing
// is new any more, until it takes the next start number. Each step stores
// one byte per lane, the place when new and 32 or more when not; blocks of
// 64 steps are then turned lane by lane, and each lane's new places
// squeezed together are its pairs' two alphabets in turn. The steps, the
// refills and the hand-over are written once (StreamInLanesOf) over the
// vector width; each instruction set gives the draw, the packs, the turn
// and squeeze, and the lane compress and expand (Avx512Lanes, Avx2Lanes).
#include "analysis/lane_shuffle.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "analysis/fast_shuffle.h"

// GCC and Clang on x86-64, Linux and Windows (whose build assembles this
// file's aligned vector moves as unaligned ones: MinGW's GCC does not
// align the stack for 32- and 64-byte spills).
#if defined(__x86_64__) && defined(__GNUC__) && (defined(__ELF__) || defined(__MINGW64__))
#define TESSAPLEX_PAIR_LANES 1
#include "analysis/lane_intrinsics.h"
#endif

namespace tessaplex::analysis::internal {

void LanePairPlacesOneByOne(std::uint32_t first, std::uint32_t m, std::uint8_t (*places)[kLanePlaces]) noexcept {
  for (int lane = 0; lane < kPairLanes; ++lane) {
    ShufflePairPlaces(first + static_cast<std::uint32_t>(lane), m, places[lane], places[lane] + m);
  }
}

#if defined(TESSAPLEX_PAIR_LANES)
namespace {

constexpr int kBlockSteps = 64;

#define TESSAPLEX_LANES_AVX512 \
  __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi,avx512vbmi2,popcnt,bmi2")))
#define TESSAPLEX_LANES_AVX2 __attribute__((target("avx2,popcnt")))

// The index vectors of the turn of 16 by 16 words of 32 bits: round b
// swaps bit b of the row with bit b of the column; the row with bit b
// clear takes index low[b], the one with it set high[b].
struct TurnIndex {
  alignas(64) std::int32_t low[4][16];
  alignas(64) std::int32_t high[4][16];
};
constexpr TurnIndex kTurn = [] {
  TurnIndex turn{};
  for (int b = 0; b < 4; ++b) {
    const int bit = 1 << b;
    for (int c = 0; c < 16; ++c) {
      const int from = (c & bit) ? 16 : 0;
      turn.low[b][c] = from + (c & ~bit);
      turn.high[b][c] = from + (c | bit);
    }
  }
  return turn;
}();

// The vector form of the AVX-512 lanes: 16 lanes of 32 bits.
struct Avx512Lanes {
  static constexpr int kWidth = 16;
  static constexpr int kSets = LanesOf(PairLanes::kAvx512) / kWidth;
  using Vec = std::uint32_t __attribute__((vector_size(4 * kWidth)));

  // floor(s m / 2^32) (DrawnValue) with one multiply: with s = 32 q + r,
  // it is (q m + floor(r m / 32)) >> 27, q m < 2^32 for m < 32, and
  // floor(r m / 32) is read from a table of 32 by the low five bits.
  struct Draw {
    __m512i size, tail_low, tail_high;
    TESSAPLEX_LANES_AVX512 explicit Draw(std::uint32_t m) noexcept {
      alignas(64) std::int32_t tail[32];
      for (std::uint32_t r = 0; r < 32; ++r) tail[r] = static_cast<std::int32_t>(r * m >> 5);
      size = _mm512_set1_epi32(static_cast<int>(m));
      tail_low = _mm512_load_si512(tail);
      tail_high = _mm512_load_si512(tail + 16);
    }
    TESSAPLEX_LANES_AVX512 void operator()(Vec& drawn, const Vec& state) const noexcept {
      const __m512i s = __builtin_bit_cast(__m512i, state);
      const __m512i high = _mm512_mullo_epi32(_mm512_srli_epi32(s, 5), size);
      const __m512i d =
          _mm512_srli_epi32(_mm512_add_epi32(high, _mm512_permutex2var_epi32(tail_low, s, tail_high)), 27);
      drawn = __builtin_bit_cast(Vec, d);
    }
  };

  // The lanes where a == b, and where a >= b (unsigned), as bits. (A
  // compare of generic vectors into a vector goes lane by lane here.)
  TESSAPLEX_LANES_AVX512 static unsigned Equal(const Vec& a, const Vec& b) noexcept {
    return _mm512_cmpeq_epi32_mask(__builtin_bit_cast(__m512i, a), __builtin_bit_cast(__m512i, b));
  }
  TESSAPLEX_LANES_AVX512 static unsigned AtLeast(const Vec& a, const Vec& b) noexcept {
    return _mm512_cmpge_epu32_mask(__builtin_bit_cast(__m512i, a), __builtin_bit_cast(__m512i, b));
  }

  // Four steps to bytes in three packs (each within 128-bit lanes),
  // saturating: an old place's value, 32 to 2^31, stays 32 or more. Step
  // r of lane 4L + k goes to byte 16 L + 4 r + k.
  TESSAPLEX_LANES_AVX512 static void Pack(std::uint8_t* to, const Vec& a, const Vec& b, const Vec& c,
                                          const Vec& d) noexcept {
    const __m512i ab = _mm512_packs_epi32(__builtin_bit_cast(__m512i, a), __builtin_bit_cast(__m512i, b));
    const __m512i cd = _mm512_packs_epi32(__builtin_bit_cast(__m512i, c), __builtin_bit_cast(__m512i, d));
    _mm512_store_si512(to, _mm512_packus_epi16(ab, cd));
  }

  // rows holds 16 vectors of four steps each, as Pack leaves them;
  // afterwards lane i's 64 bytes, in step order, are appended to
  // places[i] at count[i], new places only.
  TESSAPLEX_LANES_AVX512 static void TurnAndSqueeze(const std::uint8_t* rows,
                                                    std::uint8_t (*places)[PairStream::kBufferBytes],
                                                    int* count) noexcept {
    // Within each 128-bit lane four by four bytes turned: then word i of
    // the vector is lane i's four steps.
    const __m512i four_by_four =
        _mm512_broadcast_i32x4(_mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
    __m512i z[16];
#pragma GCC unroll 16
    for (int g = 0; g < 16; ++g)
      z[g] = _mm512_shuffle_epi8(_mm512_load_si512(rows + std::ptrdiff_t{64} * g), four_by_four);
#pragma GCC unroll 4
    for (int b = 0; b < 4; ++b) {
      const int bit = 1 << b;
      const __m512i low_index = _mm512_load_si512(kTurn.low[b]), high_index = _mm512_load_si512(kTurn.high[b]);
#pragma GCC unroll 16
      for (int r = 0; r < 16; ++r) {
        if (r & bit) continue;
        const __m512i a = z[r], c = z[r | bit];
        z[r] = _mm512_permutex2var_epi32(a, low_index, c);
        z[r | bit] = _mm512_permutex2var_epi32(a, high_index, c);
      }
    }
    const __m512i old = _mm512_set1_epi8(32);
#pragma GCC unroll 16
    for (int lane = 0; lane < 16; ++lane) {
      const __mmask64 fresh = _mm512_cmplt_epu8_mask(z[lane], old);
      _mm512_storeu_si512(places[lane] + count[lane], _mm512_maskz_compress_epi8(fresh, z[lane]));
      count[lane] += static_cast<int>(_mm_popcnt_u64(fresh));
    }
  }

  // The lanes of `take` get first, first + 1, … in lane order; the
  // others anything.
  TESSAPLEX_LANES_AVX512 static void Expand(Vec& out, unsigned take, std::uint32_t first) noexcept {
    const __m512i numbers = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(first)),
                                             _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    const __m512i expanded = _mm512_maskz_expand_epi32(static_cast<__mmask16>(take), numbers);
    out = __builtin_bit_cast(Vec, expanded);
  }

  // The lanes of `keep`, in lane order, to to[0..]; kWidth values are
  // written.
  TESSAPLEX_LANES_AVX512 static void CompressStore(std::uint32_t* to, unsigned keep, const Vec& v) noexcept {
    _mm512_storeu_si512(to, _mm512_maskz_compress_epi32(static_cast<__mmask16>(keep), __builtin_bit_cast(__m512i, v)));
  }
};

// For each mask of 8 bits, the places of its set bits in order (then 0x80,
// which a byte shuffle turns into 0), and how many set bits lie below each
// place.
struct SetBitTables {
  alignas(64) std::uint8_t order[256][8];
  alignas(64) std::uint8_t below[256][8];
};
constexpr SetBitTables kSetBits = [] {
  SetBitTables t{};
  for (int mask = 0; mask < 256; ++mask) {
    int k = 0;
    for (int i = 0; i < 8; ++i) {
      t.below[mask][i] = static_cast<std::uint8_t>(k);
      if (mask & (1 << i)) t.order[mask][k++] = static_cast<std::uint8_t>(i);
    }
    for (; k < 8; ++k) t.order[mask][k] = 0x80;
  }
  return t;
}();

// The vector form of the AVX2 lanes: 8 lanes of 32 bits. AVX2 has no
// byte compress: a lane's new places are squeezed 8 steps at a time by a
// byte shuffle from a table indexed by the 8 bits of which are new, the
// count advanced by their number (no pext, which AMD processors before
// Zen 3 run in microcode).
struct Avx2Lanes {
  static constexpr int kWidth = 8;
  static constexpr int kSets = LanesOf(PairLanes::kAvx2) / kWidth;
  using Vec = std::uint32_t __attribute__((vector_size(4 * kWidth)));

  // floor(s m / 2^32) (DrawnValue) as the high half of the 64-bit
  // product: the even lanes' and the odd lanes' products in two unsigned
  // multiplies.
  struct Draw {
    __m256i size;
    TESSAPLEX_LANES_AVX2 explicit Draw(std::uint32_t m) noexcept : size(_mm256_set1_epi32(static_cast<int>(m))) {}
    TESSAPLEX_LANES_AVX2 void operator()(Vec& drawn, const Vec& state) const noexcept {
      const __m256i s = __builtin_bit_cast(__m256i, state);
      const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(s, size), 32);
      const __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(s, 32), size);
      const __m256i d = _mm256_blend_epi32(even, odd, 0xAA);
      drawn = __builtin_bit_cast(Vec, d);
    }
  };

  TESSAPLEX_LANES_AVX2 static unsigned Equal(const Vec& a, const Vec& b) noexcept {
    const __m256i equal = _mm256_cmpeq_epi32(__builtin_bit_cast(__m256i, a), __builtin_bit_cast(__m256i, b));
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(equal)));
  }
  TESSAPLEX_LANES_AVX2 static unsigned AtLeast(const Vec& a, const Vec& b) noexcept {
    const __m256i x = __builtin_bit_cast(__m256i, a);
    return Equal(__builtin_bit_cast(Vec, _mm256_max_epu32(x, __builtin_bit_cast(__m256i, b))), a);
  }

  // As Avx512Lanes::Pack: step r of lane 4L + k to byte 16 L + 4 r + k.
  TESSAPLEX_LANES_AVX2 static void Pack(std::uint8_t* to, const Vec& a, const Vec& b, const Vec& c,
                                        const Vec& d) noexcept {
    const __m256i ab = _mm256_packs_epi32(__builtin_bit_cast(__m256i, a), __builtin_bit_cast(__m256i, b));
    const __m256i cd = _mm256_packs_epi32(__builtin_bit_cast(__m256i, c), __builtin_bit_cast(__m256i, d));
    _mm256_store_si256(reinterpret_cast<__m256i*>(to), _mm256_packus_epi16(ab, cd));
  }

  // rows holds 16 vectors of four steps each, as Pack leaves them;
  // afterwards lane i's 64 bytes, in step order, are appended to
  // places[i] at count[i], new places only.
  TESSAPLEX_LANES_AVX2 static void TurnAndSqueeze(const std::uint8_t* rows,
                                                  std::uint8_t (*places)[PairStream::kBufferBytes],
                                                  int* count) noexcept {
    // Four by four bytes turned within each 128-bit lane: word i of a
    // vector is then lane i's four steps; two turns of 8 by 8 words give
    // each lane its first 32 steps and its last.
    const __m256i four_by_four =
        _mm256_broadcastsi128_si256(_mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
    __m256i turned[2][8];
#pragma GCC unroll 2
    for (int half = 0; half < 2; ++half) {
      __m256i z[8], t[8];
#pragma GCC unroll 8
      for (int g = 0; g < 8; ++g) {
        z[g] = _mm256_shuffle_epi8(
            _mm256_load_si256(reinterpret_cast<const __m256i*>(rows + std::ptrdiff_t{32} * (8 * half + g))),
            four_by_four);
      }
#pragma GCC unroll 4
      for (int p = 0; p < 8; p += 2) {
        t[p] = _mm256_unpacklo_epi32(z[p], z[p + 1]);
        t[p + 1] = _mm256_unpackhi_epi32(z[p], z[p + 1]);
      }
#pragma GCC unroll 2
      for (int q = 0; q < 8; q += 4) {
        z[q] = _mm256_unpacklo_epi64(t[q], t[q + 2]);
        z[q + 1] = _mm256_unpackhi_epi64(t[q], t[q + 2]);
        z[q + 2] = _mm256_unpacklo_epi64(t[q + 1], t[q + 3]);
        z[q + 3] = _mm256_unpackhi_epi64(t[q + 1], t[q + 3]);
      }
#pragma GCC unroll 4
      for (int i = 0; i < 4; ++i) {
        turned[half][i] = _mm256_permute2x128_si256(z[i], z[i + 4], 0x20);
        turned[half][i + 4] = _mm256_permute2x128_si256(z[i], z[i + 4], 0x31);
      }
    }
    // A byte of 32 or more (an old place) reaches 128 with 96 added.
    const __m256i to_sign = _mm256_set1_epi8(96);
#pragma GCC unroll 8
    for (int lane = 0; lane < 8; ++lane) {
      std::uint8_t* out = places[lane];
      int at = count[lane];
#pragma GCC unroll 2
      for (int half = 0; half < 2; ++half) {
        const __m256i v = turned[half][lane];
        const auto fresh = ~static_cast<unsigned>(_mm256_movemask_epi8(_mm256_adds_epu8(v, to_sign)));
        const __m128i quarter[2] = {_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)};
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) {
          const unsigned bits = (fresh >> (8 * j)) & 0xFF;
          const __m128i part = (j & 1) ? _mm_srli_si128(quarter[j >> 1], 8) : quarter[j >> 1];
          const __m128i order = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kSetBits.order[bits]));
          _mm_storel_epi64(reinterpret_cast<__m128i*>(out + at), _mm_shuffle_epi8(part, order));
          at += _mm_popcnt_u32(bits);
        }
      }
      count[lane] = at;
    }
  }

  TESSAPLEX_LANES_AVX2 static void Expand(Vec& out, unsigned take, std::uint32_t first) noexcept {
    const __m256i below = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(kSetBits.below[take])));
    const __m256i numbers = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(first)), below);
    out = __builtin_bit_cast(Vec, numbers);
  }

  TESSAPLEX_LANES_AVX2 static void CompressStore(std::uint32_t* to, unsigned keep, const Vec& v) noexcept {
    const __m256i order = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(kSetBits.order[keep])));
    // The 0x80 entries pick lane 0: the places past the kept ones are no
    // part of the result.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                        _mm256_permutevar8x32_epi32(__builtin_bit_cast(__m256i, v), order));
  }
};

// The lowest `n` set bits of `mask` (n below its count).
inline unsigned LowestBits(unsigned mask, std::uint64_t n) noexcept {
  unsigned kept = 0;
  for (std::uint64_t k = 0; k < n; ++k) {
    kept |= mask & (0u - mask);
    mask &= mask - 1;
  }
  return kept;
}

// A lane's pair built one by one (rare: kept out of the lanes' loop).
__attribute__((noinline)) void BuildAlone(std::uint32_t number, std::uint32_t m, std::uint8_t* places) noexcept {
  ShufflePairPlaces(number, m, places, places + m);
}

template <typename Vec>
inline void LoadLanes(Vec& v, const void* from) noexcept {
  std::memcpy(&v, from, sizeof v);
}
template <typename Vec>
inline void StoreLanes(void* to, const Vec& v) noexcept {
  std::memcpy(to, &v, sizeof v);
}

// Each lane's places seen so far are bits 5..m+4 of `seen` (m <= 26),
// bit 31 the code alphabet's turn: a draw's bit and'ed with `seen`, or'ed
// with the place, is below 32 just when the place is new, and one
// saturating narrowing makes that a byte. A lane whose pair is done
// (seen full with bit 31) draws on with nothing new until it takes the
// next start number: at the check after every 16 steps where a pair
// takes more than 48 draws (so that a pair begun in a block cannot end in
// it), else at the end of each block. So each lane's squeezed places are
// its pairs one after another, 2m places each, and between two ends of a
// block a lane ends at most one pair and takes at most one start number.
// Inlined only into a copy compiled for V's instruction set.
template <class V>
inline int StreamInLanesOf(PairStream& stream, std::uint32_t* at, std::uint32_t* numbers_out) noexcept {
  using Vec = typename V::Vec;
  constexpr int kWidth = V::kWidth;
  constexpr int kSets = V::kSets;
  constexpr int kLanes = kSets * kWidth;
  constexpr unsigned kAllLanes = (1u << kWidth) - 1;
  // A compare's lanes as a vector, for blends.
  using Cmp = decltype(Vec{} == Vec{});
  static_assert(kLanes <= kPairLanes);
  PairStream::Lanes& lanes = stream.lanes;
  const std::uint32_t m = stream.m;
  // Kept here, not in the stream, so that the stores of the loop cannot
  // change them.
  std::uint64_t given = stream.given;
  const std::uint64_t count = stream.count;
  const std::uint32_t first = stream.first;
  const int pair_places = static_cast<int>(2 * m);
  const bool refill_within = pair_places > 48;
  const std::uint32_t full_mask = ((std::uint32_t{1} << m) - 1) << 5;
  const std::uint32_t code_bit = std::uint32_t{1} << 31;
  const Vec full = Vec{} + full_mask;
  const Vec done = Vec{} + (full_mask | code_bit);
  const Vec code_phase = Vec{} + code_bit;
  const Vec first_bit = Vec{} + 32u;
  Vec lane_index;
  for (int i = 0; i < kWidth; ++i) lane_index[i] = static_cast<std::uint32_t>(i);
  const Vec lane_bit = (Vec{} + 1u) << lane_index;
  const typename V::Draw draw(m);
  // Where each lane's buffer starts, in bytes from the start of the lanes.
  const auto* const base = reinterpret_cast<const std::uint8_t*>(&lanes);
  const auto places_at = static_cast<std::uint32_t>(offsetof(PairStream::Lanes, places));
  Vec lane_start[kSets];
#pragma GCC unroll 4
  for (int set = 0; set < kSets; ++set) {
    lane_start[set] = (lane_index + static_cast<std::uint32_t>(kWidth * set)) * PairStream::kBufferBytes + places_at;
  }
  // Four sets of lanes, one step of each in turn: a step waits for the
  // one before through `seen`, so one set alone left the vector units idle
  // for most of that wait (AVX-512: 50 ns a pair; two sets 31 ns, four 25 ns).
  Vec state[kSets], seen[kSets];
#pragma GCC unroll 4
  for (int set = 0; set < kSets; ++set) {
    LoadLanes(state[set], lanes.state + std::ptrdiff_t{kWidth} * set);
    LoadLanes(seen[set], lanes.seen + std::ptrdiff_t{kWidth} * set);
  }
  int made = 0;
  // Of each pair given, the bit of its code alphabet's place not drawn (0
  // when none).
  std::uint32_t missing_out[PairStream::kRoom];
  alignas(64) std::uint8_t rows[kSets][kBlockSteps * kWidth];
  for (int call_block = 0;; ++call_block) {
    if (given == count) {
      // Done when every lane is.
      unsigned going = 0;
#pragma GCC unroll 4
      for (int set = 0; set < kSets; ++set) going |= ~V::Equal(seen[set], done) & kAllLanes;
      if (going == 0) break;
    }
    if (call_block % PairStream::kBlocksPerCall == 0) {
      // Each lane's buffer holds the places of at most kBlocksPerCall
      // blocks beyond an unfinished pair.
      if (made > 0) break;
      // The places of pairs given before are no longer needed: each
      // lane's unfinished pair moves to the front of its buffer (stored a
      // while ago, so the loads need not wait for the stores).
      for (int lane = 0; lane < kLanes; ++lane) {
        const int front = lanes.front[lane];
        std::uint8_t rest[64];
        std::memcpy(rest, lanes.places[lane] + front, sizeof rest);
        std::memcpy(lanes.places[lane], rest, sizeof rest);
        lanes.end[lane] -= front;
        lanes.front[lane] = 0;
      }
    }
    const std::uint32_t next_block = lanes.block + 1;
    for (int quarter = 0; quarter < 4; ++quarter) {
      for (int g = 4 * quarter; g < 4 * (quarter + 1); ++g) {
        Vec four[kSets][4];
#pragma GCC unroll 4
        for (int r = 0; r < 4; ++r) {
#pragma GCC unroll 4
          for (int set = 0; set < kSets; ++set) {
            state[set] = state[set] * kGeneratorMultiplier + 1u;  // NextState
            Vec drawn;
            draw(drawn, state[set]);
            const Vec bit = first_bit << drawn;
            four[set][r] = (seen[set] & bit) | drawn;
            seen[set] |= bit;
            seen[set] = seen[set] == full ? code_phase : seen[set];
          }
        }
#pragma GCC unroll 4
        for (int set = 0; set < kSets; ++set) {
          V::Pack(rows[set] + std::ptrdiff_t{4} * kWidth * g, four[set][0], four[set][1], four[set][2], four[set][3]);
        }
      }
      if ((!refill_within && quarter < 3) || given == count) continue;
// Lanes that are done take the next start numbers, in lane order;
// once none are left, those that are done stay done. A lane whose code
// alphabet lacks one place is done too: that place is its last (about
// 26 draws saved, an eighth of a pair's), put in when the pair is given.
#pragma GCC unroll 4
      for (int set = 0; set < kSets; ++set) {
        // The places the pair lacks (in the plain alphabet with bit 31).
        const Vec lacking = seen[set] ^ done;
        unsigned take = V::Equal(lacking & (lacking - 1u), Vec{});
        auto taken = static_cast<std::uint64_t>(__builtin_popcount(take));
        const std::uint64_t left = count - given;
        if (taken > left) {
          take = LowestBits(take, left);
          taken = left;
        }
        Vec numbers;
        V::Expand(numbers, take, first + static_cast<std::uint32_t>(given));
        const Cmp taking = (lane_bit & take) != 0;
        state[set] = taking ? numbers : state[set];
        seen[set] = taking ? Vec{} : seen[set];
        Vec pending, began;
        LoadLanes(pending, lanes.pending + std::ptrdiff_t{kWidth} * set);
        LoadLanes(began, lanes.began + std::ptrdiff_t{kWidth} * set);
        StoreLanes(lanes.pending + std::ptrdiff_t{kWidth} * set, taking ? numbers : pending);
        StoreLanes(lanes.began + std::ptrdiff_t{kWidth} * set, taking ? Vec{} + next_block : began);
        Vec missing;
        LoadLanes(missing, lanes.missing + std::ptrdiff_t{kWidth} * set);
        StoreLanes(lanes.missing + std::ptrdiff_t{kWidth} * set, taking ? lacking : missing);
        given += taken;
      }
    }
    for (int set = 0; set < kSets; ++set) {
      V::TurnAndSqueeze(rows[set], lanes.places + std::ptrdiff_t{kWidth} * set,
                        lanes.end + std::ptrdiff_t{kWidth} * set);
    }
// Each lane with a whole pair after its front gives it; the pair it
// took after it is then at the front.
#pragma GCC unroll 4
    for (int set = 0; set < kSets; ++set) {
      Vec front, end, number, pending, missing;
      LoadLanes(front, lanes.front + std::ptrdiff_t{kWidth} * set);
      LoadLanes(end, lanes.end + std::ptrdiff_t{kWidth} * set);
      LoadLanes(number, lanes.number + std::ptrdiff_t{kWidth} * set);
      LoadLanes(pending, lanes.pending + std::ptrdiff_t{kWidth} * set);
      LoadLanes(missing, lanes.missing + std::ptrdiff_t{kWidth} * set);
      // A pair without its last place has one place fewer in the lane.
      const Vec pair_size = (Vec{} + static_cast<std::uint32_t>(pair_places)) - (missing != 0 ? Vec{} + 1u : Vec{});
      const unsigned whole_bits = V::AtLeast(end - front, pair_size);
      const Cmp whole = (lane_bit & whole_bits) != 0;
      V::CompressStore(at + made, whole_bits, front + lane_start[set]);
      V::CompressStore(numbers_out + made, whole_bits, number);
      V::CompressStore(missing_out + made, whole_bits, missing);
      StoreLanes(lanes.front + std::ptrdiff_t{kWidth} * set, whole ? front + pair_size : front);
      StoreLanes(lanes.number + std::ptrdiff_t{kWidth} * set, whole ? pending : number);
      StoreLanes(lanes.missing + std::ptrdiff_t{kWidth} * set, whole ? Vec{} : missing);
      made += __builtin_popcount(whole_bits);
    }
    // A lane whose pair ran for most_blocks whole blocks builds it one by
    // one, in its buffer, and takes the next start number.
    std::uint64_t stuck = 0;
#pragma GCC unroll 4
    for (int set = 0; set < kSets; ++set) {
      Vec began;
      LoadLanes(began, lanes.began + std::ptrdiff_t{kWidth} * set);
      const unsigned ran_long =
          V::AtLeast((Vec{} + next_block) - began, Vec{} + static_cast<std::uint32_t>(stream.most_blocks));
      stuck |= std::uint64_t{~V::Equal(seen[set], done) & ran_long} << (kWidth * set);
    }
    if (stuck != 0) {
#pragma GCC unroll 4
      for (int set = 0; set < kSets; ++set) {
        StoreLanes(lanes.state + std::ptrdiff_t{kWidth} * set, state[set]);
        StoreLanes(lanes.seen + std::ptrdiff_t{kWidth} * set, seen[set]);
      }
      for (; stuck != 0; stuck &= stuck - 1) {
        const int lane = __builtin_ctzll(stuck);
        std::uint8_t* places = lanes.places[lane] + lanes.front[lane];
        BuildAlone(lanes.number[lane], m, places);
        ++stream.built_alone;
        at[made] = static_cast<std::uint32_t>(places - base);
        missing_out[made] = 0;
        numbers_out[made++] = lanes.number[lane];
        lanes.front[lane] += pair_places;
        lanes.end[lane] = lanes.front[lane];
        if (given < count) {
          const std::uint32_t number = first + static_cast<std::uint32_t>(given++);
          lanes.number[lane] = number;
          lanes.state[lane] = number;
          lanes.seen[lane] = 0;
          lanes.began[lane] = lanes.block + 1;
        } else {
          lanes.seen[lane] = full_mask | code_bit;
        }
      }
#pragma GCC unroll 4
      for (int set = 0; set < kSets; ++set) {
        LoadLanes(state[set], lanes.state + std::ptrdiff_t{kWidth} * set);
        LoadLanes(seen[set], lanes.seen + std::ptrdiff_t{kWidth} * set);
      }
    }
    ++lanes.block;
  }
#pragma GCC unroll 4
  for (int set = 0; set < kSets; ++set) {
    StoreLanes(lanes.state + std::ptrdiff_t{kWidth} * set, state[set]);
    StoreLanes(lanes.seen + std::ptrdiff_t{kWidth} * set, seen[set]);
  }
  stream.given = given;
  // Every pair copied whole to lanes.handed, its code alphabet's missing
  // place put in (all of them, as most lack it: no branch). After the
  // blocks, so that the loads seldom wait for the squeeze's stores.
  // The two halves of 32 bytes stored apart, so that the read of the
  // plain alphabet finds the whole of a store (a compare of generic
  // vectors of 64 bytes goes byte by byte in AVX2).
  using Bytes = std::uint8_t __attribute__((vector_size(32)));
  Bytes byte_index;
  for (int i = 0; i < 32; ++i) byte_index[i] = static_cast<std::uint8_t>(i);
  const auto handed_at = static_cast<std::uint32_t>(offsetof(PairStream::Lanes, handed));
  for (int k = 0; k < made; ++k) {
    const std::uint8_t* from = base + at[k];
    Bytes low, high;
    std::memcpy(&low, from, sizeof low);
    std::memcpy(&high, from + 32, sizeof high);
    const std::uint32_t missing = missing_out[k];
    const auto last = static_cast<std::uint8_t>(missing != 0 ? pair_places - 1 : 0xFF);
    const Bytes place = Bytes{} + static_cast<std::uint8_t>(__builtin_ctz(missing | code_bit) - 5);
    low = byte_index == (Bytes{} + last) ? place : low;
    high = byte_index + 32 == (Bytes{} + last) ? place : high;
    std::memcpy(lanes.handed[k], &low, sizeof low);
    std::memcpy(lanes.handed[k] + 32, &high, sizeof high);
    at[k] = handed_at + static_cast<std::uint32_t>(k) * 64;
  }
  return made;
}

// The copies for each instruction set, with everything inlined.
TESSAPLEX_LANES_AVX512 __attribute__((flatten)) int StreamInAvx512Lanes(PairStream& stream, std::uint32_t* at,
                                                                        std::uint32_t* numbers) noexcept {
  return StreamInLanesOf<Avx512Lanes>(stream, at, numbers);
}
TESSAPLEX_LANES_AVX2 __attribute__((flatten)) int StreamInAvx2Lanes(PairStream& stream, std::uint32_t* at,
                                                                    std::uint32_t* numbers) noexcept {
  return StreamInLanesOf<Avx2Lanes>(stream, at, numbers);
}

PairLanes DetectPairLanes() noexcept {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq") &&
      __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
      __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi2")) {
    return PairLanes::kAvx512;
  }
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) return PairLanes::kAvx2;
  return PairLanes::kNone;
}

const PairLanes kWidestPairLanes = DetectPairLanes();

}  // namespace

PairLanes WidestPairLanes() noexcept { return kWidestPairLanes; }
#else
PairLanes WidestPairLanes() noexcept { return PairLanes::kNone; }
#endif

PairStream::PairStream(std::uint32_t first_number, std::uint64_t numbers, std::uint32_t size, int blocks,
                       PairLanes kind) noexcept
    : first(first_number),
      count(numbers),
      m(size),
      most_blocks(blocks),
      built_in(size <= 26 ? std::min(kind, WidestPairLanes()) : PairLanes::kNone) {
  if (built_in == PairLanes::kNone) return;
  const auto run = static_cast<std::uint64_t>(LanesOf(built_in));
  const std::uint64_t taken = count < run ? count : run;
  for (int lane = 0; lane < kPairLanes; ++lane) {
    const std::uint32_t number = first + static_cast<std::uint32_t>(lane);
    lanes.state[lane] = number;
    lanes.number[lane] = number;
    lanes.pending[lane] = number;
    const bool used = static_cast<std::uint64_t>(lane) < taken;
    // A lane without a start number is done from the start.
    lanes.seen[lane] = used ? 0 : (((std::uint32_t{1} << m) - 1) << 5) | (std::uint32_t{1} << 31);
    lanes.began[lane] = 0;
    lanes.missing[lane] = 0;
    lanes.front[lane] = 0;
    lanes.end[lane] = 0;
  }
  given = taken;
}

int PairStream::Next(std::uint32_t* at, std::uint32_t* numbers) noexcept {
#if defined(TESSAPLEX_PAIR_LANES)
  if (built_in == PairLanes::kAvx512) return StreamInAvx512Lanes(*this, at, numbers);
  if (built_in == PairLanes::kAvx2) return StreamInAvx2Lanes(*this, at, numbers);
#endif
  int made = 0;
  for (; made < kPairLanes && given < count; ++made, ++given) {
    const std::uint32_t number = first + static_cast<std::uint32_t>(given);
    std::uint8_t* places = lanes.places[made];
    ShufflePairPlaces(number, m, places, places + m);
    at[made] = static_cast<std::uint32_t>(offsetof(Lanes, places) + static_cast<std::size_t>(made) * kBufferBytes);
    numbers[made] = number;
  }
  return made;
}

void LanePairPlaces(std::uint32_t first, std::uint32_t m, std::uint8_t (*places)[kLanePlaces], int most_blocks,
                    PairLanes lanes) noexcept {
  PairStream stream(first, kPairLanes, m, most_blocks, lanes);
  std::uint32_t at[PairStream::kRoom], numbers[PairStream::kRoom];
  for (int made = stream.Next(at, numbers); made > 0; made = stream.Next(at, numbers)) {
    for (int k = 0; k < made; ++k) std::memcpy(places[numbers[k] - first], stream.Places(at[k]), std::size_t{2} * m);
  }
}

}  // namespace tessaplex::analysis::internal
