// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progress_line.h"

#include <cmath>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tessaplex::cli {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

bool IsTerminal(std::FILE* stream) {
#ifdef _WIN32
  return _isatty(_fileno(stream)) != 0;
#else
  return isatty(fileno(stream)) != 0;
#endif
}

}  // namespace

ProgressLine::ProgressLine(std::FILE* stream) : stream_(stream), terminal_(IsTerminal(stream)) {}

ProgressLine::~ProgressLine() {
  if (terminal_ && shown_) std::fputc('\n', stream_);
}

void ProgressLine::Show(double fraction) {
  const auto now = Clock::now();
  const bool done = fraction >= 1.0;
  if (terminal_) {
    if (!done && now - last_ < milliseconds(250)) return;
  } else if (!done && (now - begin_ < seconds(1) || (shown_ && now - last_ < seconds(10)))) {
    return;
  }
  last_ = now;
  const double elapsed = std::chrono::duration<double>(now - begin_).count();
  const double left = fraction > 1e-6 ? elapsed * (1 - fraction) / fraction : 0;
  const long rest = std::lround(left);
  std::fprintf(stream_, terminal_ ? "\r%5.1f %%  noch %ld:%02ld:%02ld " : "%5.1f %%  noch %ld:%02ld:%02ld\n",
               100 * fraction, rest / 3600, rest / 60 % 60, rest % 60);
  std::fflush(stream_);
  shown_ = true;
}

}  // namespace tessaplex::cli
