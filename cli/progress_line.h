// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress of a long analysis on standard error, with the time left.

#include <chrono>
#include <cstdio>

namespace tessaplex::cli {

// Nothing for work of less than a second. After that, on a terminal, one
// line rewritten a few times a second, its numbers in German form:
// "\r 37,0 %  noch 0:12 min"; elsewhere (a log file, a pipe) whole lines,
// one every ten seconds and one at 100 %, so a log holds a few readable
// lines instead of a stream of carriage returns. Failures to write are
// ignored: progress is no result.
class ProgressLine {
 public:
  explicit ProgressLine(std::FILE* stream = stderr);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Shows `fraction` (0..1) of the work done, when it is time to.
  void Show(double fraction);
  // The next step of the work begins; its fractions count from 0 again,
  // and the time left is reckoned from now.
  void NextStep() { step_begin_ = Clock::now(); }

 private:
  using Clock = std::chrono::steady_clock;

  std::FILE* stream_;
  bool terminal_;
  Clock::time_point begin_ = Clock::now();  // of the work
  Clock::time_point step_begin_ = begin_;   // of the current step
  Clock::time_point last_{};
  bool shown_ = false;
};

}  // namespace tessaplex::cli
