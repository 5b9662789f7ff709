// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pairs of 64 consecutive start numbers at once, one start number per
// 32-bit lane, for a range's scan: a pair built alone takes its ~200 draws
// one after another through the order of first appearance, while vector
// lanes take theirs side by side (four sets of 16).

#include <cstdint>

namespace tessaplex::analysis::internal {

inline constexpr int kPairLanes = 64;
// Per lane: the plain alphabet's places in places[0..m-1], the code
// alphabet's in places[m..2m-1]; the rest is room for the last block.
inline constexpr int kLanePlaces = 128;

// The pairs of start numbers first..first+63 (wrapping at 2^32) as
// ShufflePairPlaces makes them, for a base set of m <= 31 places (in vector
// lanes for m <= 26, the standard set). Runs in
// AVX-512 lanes where the processor has them (with the byte permutes and
// compresses), else one pair after another.
// Lanes not done after most_blocks blocks of 64 steps (a pair takes about
// 200 draws) are built one by one instead.
inline constexpr int kLaneBlocks = 16;
void LanePairPlaces(std::uint32_t first, std::uint32_t m, std::uint8_t (*places)[kLanePlaces],
                    int most_blocks = kLaneBlocks) noexcept;

// The same one pair after another, always; for tests and for comparison.
void LanePairPlacesOneByOne(std::uint32_t first, std::uint32_t m, std::uint8_t (*places)[kLanePlaces]) noexcept;

// Whether LanePairPlaces runs in vector lanes on this processor.
bool PairLanesInVectors() noexcept;

}  // namespace tessaplex::analysis::internal
