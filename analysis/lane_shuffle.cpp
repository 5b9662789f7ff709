// SPDX-License-Identifier: GPL-3.0-or-later
// 64 shuffle pairs side by side, in four sets of 16 lanes. Each lane steps its own generator state
// and keeps the places it has seen in a bit mask; a draw is new when its
// bit was not set. When the mask is full the plain alphabet is done: the
// mask becomes one bit above the places, and the code alphabet starts at
// the next draw; full again with that bit, the lane draws on but nothing
// is new any more, until it takes the next start number. Each step stores
// one byte per lane, the place when new and 32 or more when not; blocks of
// 64 steps are then turned lane by lane, and each lane's new places
// squeezed together are its pairs' two alphabets in turn.
#include "analysis/lane_shuffle.h"

#include <cstddef>
#include <cstring>

#include "analysis/fast_shuffle.h"

// GCC and Clang on x86-64, Linux and Windows (whose build assembles this
// file's aligned vector moves as unaligned ones: MinGW's GCC does not
// align the stack for 64-byte spills).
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
constexpr int kSets = kPairLanes / 16;

#define TESSAPLEX_LANES_TARGET \
  __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi,avx512vbmi2,popcnt,bmi2")))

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
TESSAPLEX_LANES_TARGET void TurnAndSqueeze(const std::uint8_t* rows, std::uint8_t (*places)[PairStream::kBufferBytes],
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
// saturating narrowing makes that a byte. A lane whose pair is done
// (seen full with bit 31) draws on with nothing new until it takes the
// next start number: at the check after every 16 steps where a pair
// takes more than 48 draws (so that a pair begun in a block cannot end in
// it), else at the end of each block. So each lane's squeezed places are
// its pairs one after another, 2m places each, and between two ends of a
// block a lane ends at most one pair and takes at most one start number.
TESSAPLEX_LANES_TARGET int StreamInLanes(PairStream& stream, std::uint32_t* at, std::uint32_t* numbers_out) noexcept {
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
  const __m512i full = _mm512_set1_epi32(static_cast<int>(full_mask));
  const __m512i done = _mm512_set1_epi32(static_cast<int>(full_mask | code_bit));
  const __m512i code_phase = _mm512_set1_epi32(static_cast<int>(code_bit));
  const __m512i multiplier = _mm512_set1_epi32(static_cast<int>(kGeneratorMultiplier));
  const __m512i one = _mm512_set1_epi32(1);
  const __m512i first_bit = _mm512_set1_epi32(32);
  const __m512i size = _mm512_set1_epi32(static_cast<int>(m));
  const __m512i lane_index = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  // Where each lane's buffer starts among the places of all lanes.
  __m512i lane_start[kSets];
  for (int set = 0; set < kSets; ++set) {
    lane_start[set] = _mm512_mullo_epi32(_mm512_add_epi32(lane_index, _mm512_set1_epi32(16 * set)),
                                         _mm512_set1_epi32(PairStream::kBufferBytes));
  }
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
    state[set] = _mm512_load_si512(lanes.state + std::ptrdiff_t{16} * set);
    seen[set] = _mm512_load_si512(lanes.seen + std::ptrdiff_t{16} * set);
  }
  int made = 0;
  alignas(64) std::uint8_t rows[kSets][kBlockSteps * 16];
  for (int call_block = 0;; ++call_block) {
    if (given == count) {
      // Done when every lane is.
      __mmask16 going = 0;
      for (int set = 0; set < kSets; ++set) going |= _mm512_cmpneq_epi32_mask(seen[set], done);
      if (going == 0) break;
    }
    if (call_block % PairStream::kBlocksPerCall == 0) {
      // Each lane's buffer holds the places of at most kBlocksPerCall
      // blocks beyond an unfinished pair.
      if (made > 0) break;
      // The places of pairs given before are no longer needed: each
      // lane's unfinished pair moves to the front of its buffer (stored a
      // while ago, so the loads need not wait for the stores).
      for (int lane = 0; lane < kPairLanes; ++lane) {
        const int front = lanes.front[lane];
        const __m512i rest = _mm512_loadu_si512(lanes.places[lane] + front);
        _mm512_store_si512(lanes.places[lane], rest);
        lanes.end[lane] -= front;
        lanes.front[lane] = 0;
      }
    }
    const __m512i next_block = _mm512_set1_epi32(static_cast<int>(lanes.block + 1));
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
      if ((!refill_within && quarter < 3) || given == count) continue;
      // Lanes that are done take the next start numbers, in lane order;
      // once none are left, those that are done stay done.
      for (int set = 0; set < kSets; ++set) {
        __mmask16 take = _mm512_cmpeq_epi32_mask(seen[set], done);
        auto taken = static_cast<std::uint64_t>(_mm_popcnt_u32(take));
        const std::uint64_t left = count - given;
        if (taken > left) {
          take = static_cast<__mmask16>(_pdep_u32((1u << left) - 1, take));
          taken = left;
        }
        const __m512i numbers = _mm512_maskz_expand_epi32(
            take, _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(first + static_cast<std::uint32_t>(given))),
                                   lane_index));
        state[set] = _mm512_mask_mov_epi32(state[set], take, numbers);
        seen[set] = _mm512_mask_mov_epi32(seen[set], take, _mm512_setzero_si512());
        _mm512_mask_store_epi32(lanes.pending + std::ptrdiff_t{16} * set, take, numbers);
        _mm512_mask_store_epi32(lanes.began + std::ptrdiff_t{16} * set, take, next_block);
        given += taken;
      }
    }
    for (int set = 0; set < kSets; ++set) {
      TurnAndSqueeze(rows[set], lanes.places + std::ptrdiff_t{16} * set, lanes.end + std::ptrdiff_t{16} * set);
    }
    // Each lane with a whole pair after its front gives it; the pair it
    // took after it is then at the front.
    for (int set = 0; set < kSets; ++set) {
      const __m512i front = _mm512_loadu_si512(lanes.front + std::ptrdiff_t{16} * set);
      const __mmask16 whole =
          _mm512_cmpge_epi32_mask(_mm512_sub_epi32(_mm512_loadu_si512(lanes.end + std::ptrdiff_t{16} * set), front),
                                  _mm512_set1_epi32(pair_places));
      const __m512i number = _mm512_load_si512(lanes.number + std::ptrdiff_t{16} * set);
      _mm512_storeu_si512(at + made, _mm512_maskz_compress_epi32(whole, _mm512_add_epi32(front, lane_start[set])));
      _mm512_storeu_si512(numbers_out + made, _mm512_maskz_compress_epi32(whole, number));
      _mm512_storeu_si512(lanes.front + std::ptrdiff_t{16} * set,
                          _mm512_mask_add_epi32(front, whole, front, _mm512_set1_epi32(pair_places)));
      _mm512_store_si512(
          lanes.number + std::ptrdiff_t{16} * set,
          _mm512_mask_mov_epi32(number, whole, _mm512_load_si512(lanes.pending + std::ptrdiff_t{16} * set)));
      made += _mm_popcnt_u32(whole);
    }
    // A lane whose pair ran for most_blocks whole blocks builds it one by
    // one, in its buffer, and takes the next start number.
    std::uint64_t stuck = 0;
    for (int set = 0; set < kSets; ++set) {
      const __m512i ran = _mm512_sub_epi32(next_block, _mm512_load_si512(lanes.began + std::ptrdiff_t{16} * set));
      stuck |= std::uint64_t{_mm512_mask_cmpge_epu32_mask(_mm512_cmpneq_epi32_mask(seen[set], done), ran,
                                                          _mm512_set1_epi32(stream.most_blocks))}
               << (16 * set);
    }
    if (stuck != 0) {
      for (int set = 0; set < kSets; ++set) {
        _mm512_store_si512(lanes.state + std::ptrdiff_t{16} * set, state[set]);
        _mm512_store_si512(lanes.seen + std::ptrdiff_t{16} * set, seen[set]);
      }
      for (; stuck != 0; stuck &= stuck - 1) {
        const int lane = __builtin_ctzll(stuck);
        std::uint8_t* places = lanes.places[lane] + lanes.front[lane];
        ShufflePairPlaces(lanes.number[lane], m, places, places + m);
        at[made] = static_cast<std::uint32_t>(places - lanes.places[0]);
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
      for (int set = 0; set < kSets; ++set) {
        state[set] = _mm512_load_si512(lanes.state + std::ptrdiff_t{16} * set);
        seen[set] = _mm512_load_si512(lanes.seen + std::ptrdiff_t{16} * set);
      }
    }
    ++lanes.block;
  }
  for (int set = 0; set < kSets; ++set) {
    _mm512_store_si512(lanes.state + std::ptrdiff_t{16} * set, state[set]);
    _mm512_store_si512(lanes.seen + std::ptrdiff_t{16} * set, seen[set]);
  }
  stream.given = given;
  return made;
}

bool HasPairLanes() noexcept {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
         __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
         __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi2");
}

const bool kHasPairLanes = HasPairLanes();

}  // namespace

bool PairLanesInVectors() noexcept { return kHasPairLanes; }
#else
bool PairLanesInVectors() noexcept { return false; }
#endif

PairStream::PairStream(std::uint32_t first_number, std::uint64_t numbers, std::uint32_t size, int blocks) noexcept
    : first(first_number), count(numbers), m(size), most_blocks(blocks), in_lanes(PairLanesInVectors() && size <= 26) {
  if (!in_lanes) return;
  const std::uint64_t taken = count < kPairLanes ? count : kPairLanes;
  for (int lane = 0; lane < kPairLanes; ++lane) {
    const std::uint32_t number = first + static_cast<std::uint32_t>(lane);
    lanes.state[lane] = number;
    lanes.number[lane] = number;
    lanes.pending[lane] = number;
    const bool used = static_cast<std::uint64_t>(lane) < taken;
    // A lane without a start number is done from the start.
    lanes.seen[lane] = used ? 0 : (((std::uint32_t{1} << m) - 1) << 5) | (std::uint32_t{1} << 31);
    lanes.began[lane] = 0;
    lanes.front[lane] = 0;
    lanes.end[lane] = 0;
  }
  given = taken;
}

int PairStream::Next(std::uint32_t* at, std::uint32_t* numbers) noexcept {
#if defined(TESSAPLEX_PAIR_LANES)
  if (in_lanes) return StreamInLanes(*this, at, numbers);
#endif
  int made = 0;
  for (; made < kPairLanes && given < count; ++made, ++given) {
    const std::uint32_t number = first + static_cast<std::uint32_t>(given);
    std::uint8_t* places = lanes.places[made];
    ShufflePairPlaces(number, m, places, places + m);
    at[made] = static_cast<std::uint32_t>(made * kBufferBytes);
    numbers[made] = number;
  }
  return made;
}

void LanePairPlaces(std::uint32_t first, std::uint32_t m, std::uint8_t (*places)[kLanePlaces],
                    int most_blocks) noexcept {
  PairStream stream(first, kPairLanes, m, most_blocks);
  std::uint32_t at[PairStream::kRoom], numbers[PairStream::kRoom];
  for (int made = stream.Next(at, numbers); made > 0; made = stream.Next(at, numbers)) {
    for (int k = 0; k < made; ++k) std::memcpy(places[numbers[k] - first], stream.Places(at[k]), std::size_t{2} * m);
  }
}

}  // namespace tessaplex::analysis::internal
