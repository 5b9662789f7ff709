// SPDX-License-Identifier: GPL-3.0-or-later
// The scan that runs the start number and generator searches on every
// core: a failure anywhere reaches the caller as an exception, with every
// thread joined, never through std::terminate.
#include "analysis/parallel_scan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <latch>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <typeinfo>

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

// Waits until `latch` opens, or at most `limit` so that a scan that never
// opens it fails its checks rather than hanging.
void AwaitOrGiveUp(std::latch& latch, std::chrono::seconds limit = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!latch.try_wait() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Opens `latch` (count 1) unless it is open; only the calling thread does.
void Open(std::latch& latch) {
  if (!latch.try_wait()) latch.count_down();
}

TEST(ParallelScanTest, FailuresReachTheCallerAsExceptions) {
  enum class Failing { kWork, kProgress, kStarter };
  struct Case {
    const char* why;
    Failing failing;
    int threads_that_start;  // -1: all
  };
  const Case cases[] = {
      {"a chunk's work throws on a worker thread", Failing::kWork, -1},
      {"the progress callback throws on the calling thread while the workers run", Failing::kProgress, -1},
      {"no thread can be started", Failing::kStarter, 0},
      {"the second thread cannot be started while the first runs", Failing::kStarter, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Opens once the failure the case means has happened: the workers hold
    // their first chunk until then, so the scan is still running when the
    // progress callback or the second start fails.
    std::latch failed(1);
    std::atomic<int> started{0};
    ThreadStarter starter = [&](std::function<void()> body) {
      if (c.threads_that_start >= 0 && started >= c.threads_that_start) {
        Open(failed);
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      }
      ++started;
      return std::thread(std::move(body));
    };
    SearchControl control;
    if (c.failing == Failing::kProgress) {
      // Only the reports while the workers run fail, not the final one.
      control.progress = [&](double fraction) {
        if (fraction >= 1.0) return;
        Open(failed);
        throw std::runtime_error("progress");
      };
    }
    auto work = [&](unsigned, std::uint32_t, std::uint32_t) {
      if (c.failing == Failing::kWork) throw std::runtime_error("work");
      AwaitOrGiveUp(failed);
    };
    std::exception_ptr thrown;
    try {
      (void)ParallelScan({0, std::uint64_t{1} << 24}, 2, control, work, starter);
    } catch (...) {
      thrown = std::current_exception();
    }
    if (!thrown) {
      ADD_FAILURE() << "the scan returned normally";
      continue;
    }
    try {
      std::rethrow_exception(thrown);
    } catch (const std::system_error& error) {
      EXPECT_EQ(c.failing, Failing::kStarter) << error.what();
      EXPECT_EQ(error.code(), std::make_error_code(std::errc::resource_unavailable_try_again));
    } catch (const std::runtime_error& error) {
      EXPECT_NE(c.failing, Failing::kStarter) << "a std::runtime_error, not the std::system_error: " << error.what();
      EXPECT_EQ(typeid(error), typeid(std::runtime_error));
      EXPECT_STREQ(error.what(), c.failing == Failing::kWork ? "work" : "progress");
    } catch (...) {
      ADD_FAILURE() << "an exception of another type";
    }
    if (c.threads_that_start == 1) {
      EXPECT_EQ(started.load(), 1);
    }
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
