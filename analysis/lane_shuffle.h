// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pairs of consecutive start numbers many at a time, one start number
// per 32-bit lane, for a range's scan: a pair built alone takes its ~200
// draws one after another through the order of first appearance, while
// vector lanes take theirs side by side (64 lanes in four sets of 16 with
// AVX-512, 32 in four sets of 8 with AVX2).

#include <cstdint>

namespace tessaplex::analysis::internal {

// The most lanes a stream runs, and the batch of LanePairPlaces.
inline constexpr int kPairLanes = 64;
// Per lane: the plain alphabet's places in places[0..m-1], the code
// alphabet's in places[m..2m-1]; the rest is room for the last block.
inline constexpr int kLanePlaces = 128;

// Lanes not done after most_blocks blocks of 64 steps (a pair takes about
// 200 draws) are built one by one instead.
inline constexpr int kLaneBlocks = 16;

// How a PairStream builds its pairs, narrowest first: one after another,
// in AVX2 lanes (8 to a vector, with popcnt), in AVX-512 lanes (16 to a
// vector, with the byte permutes and compresses VBMI and VBMI2, and BMI2).
enum class PairLanes { kNone, kAvx2, kAvx512 };

// The widest this processor has (kNone off x86-64 with GCC or Clang).
[[nodiscard]] PairLanes WidestPairLanes() noexcept;

// The lanes a stream of that kind runs side by side.
[[nodiscard]] constexpr int LanesOf(PairLanes lanes) noexcept {
  return lanes == PairLanes::kAvx512 ? 64 : lanes == PairLanes::kAvx2 ? 32 : 0;
}

// The pairs of start numbers first..first+count-1 (wrapping at 2^32,
// count <= 2^32) as ShufflePairPlaces makes them, for a base set of
// m <= 31 places. In vector lanes of the kind asked for (at most
// WidestPairLanes) when m <= 26 (the standard set): a lane that is done
// takes the next start number at once, so that a batch does not wait for
// its slowest lane; else one pair after another.
class PairStream {
 public:
  // Blocks of 64 steps that one call of Next runs (more only while no
  // pair is done): each lane ends at most one pair in a block.
  static constexpr int kBlocksPerCall = 4;
  // The most pairs one call of Next gives, and the room it needs for them.
  static constexpr int kMostPairs = kBlocksPerCall * kPairLanes;
  static constexpr int kRoom = kMostPairs + 16;

  PairStream(std::uint32_t first, std::uint64_t count, std::uint32_t m, int most_blocks = kLaneBlocks,
             PairLanes lanes = WidestPairLanes()) noexcept;

  // The next pairs, in no set order: pair k of start number numbers[k] at
  // Places(at[k]) (room for kRoom each); returns how many, 0 once
  // every start number was given. Their places stay as they are until the
  // next call.
  int Next(std::uint32_t* at, std::uint32_t* numbers) noexcept;
  // A pair as places[0..2m-1] (plain, then code alphabet); the bytes from
  // 2m to 63 are no part of it and may be read. `at` counts bytes from the
  // start of the lanes.
  [[nodiscard]] const std::uint8_t* Places(std::uint32_t at) const noexcept {
    return reinterpret_cast<const std::uint8_t*>(&lanes) + at;
  }

  // The lanes between calls of Next (the vector code's own).
  // Per lane an unfinished pair (fewer than 64 places), the places of
  // kBlocksPerCall blocks, and room for a whole vector stored or loaded
  // at the end.
  static constexpr int kBufferBytes = 64 * (kBlocksPerCall + 2);
  struct Lanes {
    alignas(64) std::uint32_t state[kPairLanes];
    alignas(64) std::uint32_t seen[kPairLanes];
    alignas(64) std::uint32_t number[kPairLanes];   // the pair whose places start at front
    alignas(64) std::uint32_t pending[kPairLanes];  // the pair the lane took after it
    alignas(64) std::uint32_t began[kPairLanes];    // the first whole block of the lane's pair
    // The bit of the one place that the code alphabet of the pair at front
    // did not draw, when the lane took the next start number without
    // waiting for it (it is the place left over); 0 when it drew them all.
    alignas(64) std::uint32_t missing[kPairLanes];
    int front[kPairLanes];
    int end[kPairLanes];
    std::uint32_t block = 0;
    alignas(64) std::uint8_t places[kPairLanes][kBufferBytes];
    // The pairs that Next gave, whole (a lane's places lack the last
    // place of a code alphabet that it did not wait for).
    alignas(64) std::uint8_t handed[kMostPairs][64];
  };

  std::uint32_t first;
  std::uint64_t count;
  std::uint64_t given = 0;  // start numbers handed to lanes or built
  // Pairs whose lane ran for most_blocks blocks and that were built one by
  // one instead: all but never with the default blocks, so a count above
  // that tells of lanes that stopped doing their work.
  std::uint64_t built_alone = 0;
  std::uint32_t m;
  int most_blocks;
  PairLanes built_in;  // kNone when m > 26
  Lanes lanes;
};

// The pairs of start numbers first..first+63 (wrapping at 2^32) into
// places[lane] for first + lane, by a PairStream of that kind.
void LanePairPlaces(std::uint32_t first, std::uint32_t m, std::uint8_t (*places)[kLanePlaces],
                    int most_blocks = kLaneBlocks, PairLanes lanes = WidestPairLanes()) noexcept;

// The same one pair after another, always; for tests and for comparison.
void LanePairPlacesOneByOne(std::uint32_t first, std::uint32_t m, std::uint8_t (*places)[kLanePlaces]) noexcept;

}  // namespace tessaplex::analysis::internal
