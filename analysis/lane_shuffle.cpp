// SPDX-License-Identifier: GPL-3.0-or-later
// 16 shuffle pairs side by side. Each lane steps its own generator state
// and keeps the places it has seen in a bit mask; a draw is new when its
// bit was not set. When the mask is full the plain alphabet is done: the
// mask becomes one bit above the places, and the code alphabet starts at
// the next draw; full again with that bit, the lane draws on but nothing
// is new any more. Each step stores one byte per lane, the place when new
// and 0xFF when not; blocks of 64 steps are then turned lane by lane, and
// each lane's new places squeezed together are its two alphabets in turn.
#include "analysis/lane_shuffle.h"

#include "analysis/fast_shuffle.h"

#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__)
// Windows builds keep the one-by-one path: their GCC does not align the
// stack for the 64-byte spills.
#define TESSAPLEX_PAIR_LANES 1
#include <immintrin.h>
// GCC 12's intrinsics start some results from a value set to itself,
// which -Winit-self reports wherever they are inlined.
#pragma GCC diagnostic ignored "-Wuninitialized"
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
// Steps before the lanes that are not done yet are built one by one
// instead: a pair takes about 200 draws, and 1024 are hardly ever needed.
constexpr int kMostBlocks = 16;

#define TESSAPLEX_LANES_TARGET \
  __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi,avx512vbmi2,popcnt")))

// rows[r] holds step r's byte of each lane; afterwards lane i's 64 bytes,
// in step order, are appended to places[i] at count[i], new places only.
TESSAPLEX_LANES_TARGET void TurnAndSqueeze(const std::uint8_t* rows, std::uint8_t (*places)[kLanePlaces],
                                           int* count) noexcept {
  // Four rows in one vector, put lane by lane: byte 4i + r is lane i at step r.
  alignas(64) static constexpr std::uint8_t kFourRows[64] = {
      0,  16, 32, 48, 1,  17, 33, 49, 2,  18, 34, 50, 3,  19, 35, 51, 4,  20, 36, 52, 5,  21,
      37, 53, 6,  22, 38, 54, 7,  23, 39, 55, 8,  24, 40, 56, 9,  25, 41, 57, 10, 26, 42, 58,
      11, 27, 43, 59, 12, 28, 44, 60, 13, 29, 45, 61, 14, 30, 46, 62, 15, 31, 47, 63};
  const __m512i four_rows = _mm512_load_si512(kFourRows);
  __m512i z[16];
  for (int g = 0; g < 16; ++g) z[g] = _mm512_permutexvar_epi8(four_rows, _mm512_loadu_si512(rows + 64 * g));
  // Then 16 by 16 words of 32 bits turned: each round swaps one bit of the
  // row with the same bit of the column.
  for (int b = 0; b < 4; ++b) {
    const int bit = 1 << b;
    alignas(64) std::int32_t low[16], high[16];
    for (int c = 0; c < 16; ++c) {
      const int from = (c & bit) ? 16 : 0;
      low[c] = from + (c & ~bit);
      high[c] = from + (c | bit);
    }
    const __m512i low_index = _mm512_load_si512(low), high_index = _mm512_load_si512(high);
    for (int r = 0; r < 16; ++r) {
      if (r & bit) continue;
      const __m512i a = z[r], c = z[r | bit];
      z[r] = _mm512_permutex2var_epi32(a, low_index, c);
      z[r | bit] = _mm512_permutex2var_epi32(a, high_index, c);
    }
  }
  const __m512i high_bit = _mm512_set1_epi8(static_cast<char>(0x80));
  for (int lane = 0; lane < kPairLanes; ++lane) {
    const __mmask64 fresh = _mm512_testn_epi8_mask(z[lane], high_bit);
    _mm512_storeu_si512(places[lane] + count[lane], _mm512_maskz_compress_epi8(fresh, z[lane]));
    count[lane] += static_cast<int>(_mm_popcnt_u64(fresh));
  }
}

TESSAPLEX_LANES_TARGET void PairsInLanes(std::uint32_t first, std::uint32_t m,
                                         std::uint8_t (*places)[kLanePlaces]) noexcept {
  const std::uint32_t full_mask = (std::uint32_t{1} << m) - 1;
  const std::uint32_t code_bit = std::uint32_t{1} << 31;
  const __m512i full = _mm512_set1_epi32(static_cast<int>(full_mask));
  const __m512i done = _mm512_set1_epi32(static_cast<int>(full_mask | code_bit));
  const __m512i code_phase = _mm512_set1_epi32(static_cast<int>(code_bit));
  const __m512i multiplier = _mm512_set1_epi32(static_cast<int>(kGeneratorMultiplier));
  const __m512i one = _mm512_set1_epi32(1);
  const __m512i size = _mm512_set1_epi32(static_cast<int>(m));
  const __m512i not_new = _mm512_set1_epi32(0xFF);
  __m512i state = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(first)),
                                   _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
  __m512i seen = _mm512_setzero_si512();
  int count[kPairLanes] = {};
  alignas(64) std::uint8_t rows[kBlockSteps * kPairLanes];
  bool finished = false;
  for (int block = 0; block < kMostBlocks && !finished; ++block) {
    for (int quarter = 0; quarter < 4; ++quarter) {
      for (int r = 16 * quarter; r < 16 * (quarter + 1); ++r) {
        state = _mm512_add_epi32(_mm512_mullo_epi32(state, multiplier), one);
        // DrawnValue: the high half of state * m, from the even and the
        // odd lanes' 64-bit products.
        const __m512i even = _mm512_srli_epi64(_mm512_mul_epu32(state, size), 32);
        const __m512i odd = _mm512_mul_epu32(_mm512_srli_epi64(state, 32), size);
        const __m512i drawn = _mm512_mask_blend_epi32(0xAAAA, even, odd);
        const __m512i bit = _mm512_sllv_epi32(one, drawn);
        const __mmask16 fresh = _mm512_testn_epi32_mask(seen, bit);
        seen = _mm512_or_si512(seen, bit);
        seen = _mm512_mask_mov_epi32(seen, _mm512_cmpeq_epi32_mask(seen, full), code_phase);
        _mm_store_si128(reinterpret_cast<__m128i*>(rows + kPairLanes * r),
                        _mm512_cvtepi32_epi8(_mm512_mask_mov_epi32(not_new, fresh, drawn)));
      }
      if (_mm512_cmpneq_epi32_mask(seen, done) == 0) {
        // The rest of the block holds nothing new.
        for (int r = 16 * (quarter + 1); r < kBlockSteps; ++r) {
          _mm_store_si128(reinterpret_cast<__m128i*>(rows + kPairLanes * r), _mm_set1_epi8(static_cast<char>(0xFF)));
        }
        finished = true;
        break;
      }
    }
    TurnAndSqueeze(rows, places, count);
  }
  if (!finished) {
    for (int lane = 0; lane < kPairLanes; ++lane) {
      if (count[lane] < static_cast<int>(2 * m)) {
        const std::uint32_t number = first + static_cast<std::uint32_t>(lane);
        ShufflePairPlaces(number, m, places[lane], places[lane] + m);
      }
    }
  }
}

bool HasPairLanes() noexcept {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
         __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
         __builtin_cpu_supports("popcnt");
}

const bool kHasPairLanes = HasPairLanes();

}  // namespace

bool PairLanesInVectors() noexcept { return kHasPairLanes; }

void LanePairPlaces(std::uint32_t first, std::uint32_t m, std::uint8_t (*places)[kLanePlaces]) noexcept {
  if (kHasPairLanes && m <= 31) {
    PairsInLanes(first, m, places);
  } else {
    LanePairPlacesOneByOne(first, m, places);
  }
}
#else
bool PairLanesInVectors() noexcept { return false; }

void LanePairPlaces(std::uint32_t first, std::uint32_t m, std::uint8_t (*places)[kLanePlaces]) noexcept {
  LanePairPlacesOneByOne(first, m, places);
}
#endif

}  // namespace tessaplex::analysis::internal
