// SPDX-License-Identifier: GPL-3.0-or-later
// The scan that runs the start number and generator searches on every
// core: a failure anywhere reaches the caller as an exception, with every
// thread joined, never through std::terminate.
#include "analysis/parallel_scan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <system_error>

namespace tessaplex::analysis::internal {
namespace {

TEST(ParallelScanTest, CoversTheRangeOnceAndEndsWithFullProgress) {
  std::atomic<std::uint64_t> covered{0};
  double last = -1;
  SearchControl control;
  control.progress = [&](double fraction) { last = fraction; };
  const bool stopped = ParallelScan({0xFFFF0000u, 1u << 20}, 3, control,
                                    [&](unsigned, std::uint32_t, std::uint32_t count) { covered += count; });
  EXPECT_FALSE(stopped);
  EXPECT_EQ(covered.load(), 1u << 20);
  EXPECT_EQ(last, 1.0);
}

TEST(ParallelScanTest, FailuresReachTheCallerAsExceptions) {
  struct Case {
    const char* why;
    bool work_throws;
    bool progress_throws;
    int threads_that_start;  // -1: all
  };
  const Case cases[] = {
      {"a chunk's work throws on a worker thread", true, false, -1},
      {"the progress callback throws on the calling thread", false, true, -1},
      {"no thread can be started", false, false, 0},
      {"the second thread cannot be started while the first runs", false, false, 1},
  };
  for (const Case& c : cases) {
    std::atomic<int> started{0};
    ThreadStarter starter = [&](std::function<void()> body) {
      if (c.threads_that_start >= 0 && started >= c.threads_that_start) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      }
      ++started;
      return std::thread(std::move(body));
    };
    SearchControl control;
    if (c.progress_throws) control.progress = [](double) { throw std::runtime_error("progress"); };
    // Long enough that the progress callback runs while the scan does.
    auto work = [&](unsigned, std::uint32_t, std::uint32_t) {
      if (c.work_throws) throw std::runtime_error("work");
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    EXPECT_THROW((void)ParallelScan({0, std::uint64_t{1} << 24}, 2, control, work, starter), std::exception) << c.why;
  }
}

TEST(ParallelScanTest, StopLetsNoFurtherChunkStart) {
  std::atomic<bool> stop{false};
  std::atomic<int> chunks{0};
  SearchControl control;
  control.stop = &stop;
  const bool stopped =
      ParallelScan({0, std::uint64_t{1} << 32}, 2, control, [&](unsigned, std::uint32_t, std::uint32_t) {
        ++chunks;
        stop = true;
      });
  EXPECT_TRUE(stopped);
  EXPECT_LE(chunks.load(), 4) << "each thread may finish the chunk it has and start at most one more";
}

}  // namespace
}  // namespace tessaplex::analysis::internal
