// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progress_line.h"

#include <QString>
#include <cmath>

#include "core/german_numbers.h"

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
  // Work of less than a second shows nothing: a script's quick run stays
  // quiet. The last step is shown once anything was.
  if (!shown_ && now - begin_ < seconds(1)) return;
  const bool done = fraction >= 1.0;
  if (!done && now - last_ < (terminal_ ? milliseconds(250) : milliseconds(seconds(10)))) return;
  last_ = now;
  const double elapsed = std::chrono::duration<double>(now - step_begin_).count();
  const double left = fraction > 1e-6 ? elapsed * (1 - fraction) / fraction : 0;
  // " 37,0 %  noch 0:12 min", the same width every time on a terminal, so
  // that a shorter line leaves nothing of the one it overwrites.
  QString line = german::Percent(fraction, 1).rightJustified(7) + "  noch " + german::Duration(std::llround(left));
  if (terminal_) line = "\r" + line.leftJustified(26);
  std::fputs((terminal_ ? line : line + '\n').toUtf8().constData(), stream_);
  std::fflush(stream_);
  shown_ = true;
}

}  // namespace tessaplex::cli
