// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/interrupt.h"

#include <csignal>

namespace tessaplex::cli {
namespace {

// A lock-free atomic may be written from a signal handler.
std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// The handler before the scope, which ends the program (and removes the
// temporary files of a save, HandleTerminationSignals in core/text_file.h).
void (*g_previous)(int) = SIG_DFL;

extern "C" void OnInterrupt(int signal_number) {
  if (g_interrupted.exchange(true)) {
    // The second Ctrl+C: the handler before ends the program. signal and
    // raise may be called from a handler.
    std::signal(signal_number, g_previous);
    std::raise(signal_number);
  }
}

}  // namespace

InterruptScope::InterruptScope() {
  g_interrupted.store(false);
  previous_ = std::signal(SIGINT, OnInterrupt);
  g_previous = previous_ == SIG_ERR || previous_ == SIG_IGN ? SIG_DFL : previous_;
}

InterruptScope::~InterruptScope() { std::signal(SIGINT, previous_ == SIG_ERR ? SIG_DFL : previous_); }

const std::atomic<bool>* InterruptScope::StopFlag() { return &g_interrupted; }

}  // namespace tessaplex::cli
