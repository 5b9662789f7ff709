// SPDX-License-Identifier: GPL-3.0-or-later
// 64 shuffle pairs side by side, in four sets of 16 lanes. Each lane steps its own generator state
// and keeps the places it has seen in a bit mask; a draw is new when its
// bit was not set. When the mask is full the plain alphabet is done: the
// mask becomes one bit above the places, and the code alphabet starts at
// the next draw; full again with that bit, the lane draws on but nothing
// is new any more. Each step stores one byte per lane, the place when new
// and 32 or more when not; blocks of 64 steps are then turned lane by lane, and
// each lane's new places squeezed together are its two alphabets in turn.
#include "analysis/lane_shuffle.h"

#include <cstddef>

#include "analysis/fast_shuffle.h"

#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__)
// Windows builds keep the one-by-one path: their GCC does not align the
// stack for the 64-byte spills.
#define TESSAPLEX_PAIR_LANES 1
#include <immintrin.h>
// GCC 12's intrinsics start some results from a value set to itself,
// which -Winit-self reports wherever they are inlined.
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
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
constexpr int kSets = kPairLanes / 16;

#define TESSAPLEX_LANES_TARGET \
  __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi,avx512vbmi2,popcnt")))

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

// rows holds 16 vectors of four steps each, step r of lane 4L + k at byte
// 16 L + 4 r + k (as the packs leave them); afterwards lane i's 64 bytes,
// in step order, are appended to places[i] at count[i], new places only.
TESSAPLEX_LANES_TARGET void TurnAndSqueeze(const std::uint8_t* rows, std::uint8_t (*places)[kLanePlaces],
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

// Each lane's places seen so far are bits 5..m+4 of `seen` (m <= 26),
// bit 31 the code alphabet's turn: a draw's bit and'ed with `seen`, or'ed
// with the place, is below 32 just when the place is new, and one
// saturating narrowing makes that a byte.
TESSAPLEX_LANES_TARGET void PairsInLanes(std::uint32_t first, std::uint32_t m, std::uint8_t (*places)[kLanePlaces],
                                         int most_blocks) noexcept {
  const std::uint32_t full_mask = ((std::uint32_t{1} << m) - 1) << 5;
  const std::uint32_t code_bit = std::uint32_t{1} << 31;
  const __m512i full = _mm512_set1_epi32(static_cast<int>(full_mask));
  const __m512i done = _mm512_set1_epi32(static_cast<int>(full_mask | code_bit));
  const __m512i code_phase = _mm512_set1_epi32(static_cast<int>(code_bit));
  const __m512i multiplier = _mm512_set1_epi32(static_cast<int>(kGeneratorMultiplier));
  const __m512i one = _mm512_set1_epi32(1);
  const __m512i first_bit = _mm512_set1_epi32(32);
  const __m512i size = _mm512_set1_epi32(static_cast<int>(m));
  // DrawnValue with one multiply: with s = 32 q + r, floor(s m / 2^32) =
  // (q m + floor(r m / 32)) >> 27, q m < 2^32 for m < 32, and floor(r m / 32)
  // read from a table of 32 by the low five bits.
  alignas(64) std::int32_t tail[32];
  for (std::uint32_t r = 0; r < 32; ++r) tail[r] = static_cast<std::int32_t>(r * m >> 5);
  const __m512i tail_low = _mm512_load_si512(tail), tail_high = _mm512_load_si512(tail + 16);
  // Four sets of 16 lanes, one step of each in turn: a step waits for the
  // one before through `seen`, so one set alone left the vector units idle
  // for most of that wait (50 ns a pair; two sets 31 ns, four 25 ns).
  __m512i state[kSets], seen[kSets];
  for (int set = 0; set < kSets; ++set) {
    state[set] = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(first + 16 * set)),
                                  _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    seen[set] = _mm512_setzero_si512();
  }
  int count[kPairLanes] = {};
  alignas(64) std::uint8_t rows[kSets][kBlockSteps * 16];
  bool finished = false;
  for (int block = 0; block < most_blocks && !finished; ++block) {
    for (int quarter = 0; quarter < 4; ++quarter) {
      for (int g = 4 * quarter; g < 4 * (quarter + 1); ++g) {
        __m512i four[kSets][4];
#pragma GCC unroll 4
        for (int r = 0; r < 4; ++r) {
#pragma GCC unroll 4
          for (int set = 0; set < kSets; ++set) {
            state[set] = _mm512_add_epi32(_mm512_mullo_epi32(state[set], multiplier), one);
            const __m512i high = _mm512_mullo_epi32(_mm512_srli_epi32(state[set], 5), size);
            const __m512i drawn = _mm512_srli_epi32(
                _mm512_add_epi32(high, _mm512_permutex2var_epi32(tail_low, state[set], tail_high)), 27);
            const __m512i bit = _mm512_sllv_epi32(first_bit, drawn);
            four[set][r] = _mm512_ternarylogic_epi32(seen[set], bit, drawn, 0xEA);  // (seen & bit) | drawn
            seen[set] = _mm512_or_si512(seen[set], bit);
            seen[set] = _mm512_mask_mov_epi32(seen[set], _mm512_cmpeq_epi32_mask(seen[set], full), code_phase);
          }
        }
        // Four steps to bytes in three packs (each within 128-bit lanes),
        // saturating: an old place's value, 32 to 2^31, stays 32 or more.
#pragma GCC unroll 4
        for (int set = 0; set < kSets; ++set) {
          const __m512i bytes = _mm512_packus_epi16(_mm512_packs_epi32(four[set][0], four[set][1]),
                                                    _mm512_packs_epi32(four[set][2], four[set][3]));
          _mm512_store_si512(rows[set] + std::ptrdiff_t{64} * g, bytes);
        }
      }
      __mmask16 going = 0;
      for (int set = 0; set < kSets; ++set) going |= _mm512_cmpneq_epi32_mask(seen[set], done);
      if (going == 0) {
        // The rest of the block holds nothing new.
        for (int set = 0; set < kSets; ++set) {
          for (int g = 4 * (quarter + 1); g < 16; ++g)
            _mm512_store_si512(rows[set] + std::ptrdiff_t{64} * g, _mm512_set1_epi8(-1));
        }
        finished = true;
        break;
      }
    }
    for (int set = 0; set < kSets; ++set)
      TurnAndSqueeze(rows[set], places + std::ptrdiff_t{16} * set, count + std::ptrdiff_t{16} * set);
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

void LanePairPlaces(std::uint32_t first, std::uint32_t m, std::uint8_t (*places)[kLanePlaces],
                    int most_blocks) noexcept {
  if (kHasPairLanes && m <= 26) {
    PairsInLanes(first, m, places, most_blocks);
  } else {
    LanePairPlacesOneByOne(first, m, places);
  }
}
#else
bool PairLanesInVectors() noexcept { return false; }

void LanePairPlaces(std::uint32_t first, std::uint32_t m, std::uint8_t (*places)[kLanePlaces], int) noexcept {
  LanePairPlacesOneByOne(first, m, places);
}
#endif

}  // namespace tessaplex::analysis::internal
