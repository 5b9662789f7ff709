// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one test of the stop flag that every search makes.

#include <atomic>

#include "analysis/analysis.h"

namespace tessaplex::analysis::internal {

// Whether the caller asked the search to stop. The flag publishes no data
// (a search only ends sooner), so a relaxed load is enough everywhere.
[[nodiscard]] inline bool StopRequested(const std::atomic<bool>* stop) noexcept {
  return stop != nullptr && stop->load(std::memory_order_relaxed);
}
[[nodiscard]] inline bool StopRequested(const SearchControl& control) noexcept { return StopRequested(control.stop); }

}  // namespace tessaplex::analysis::internal
