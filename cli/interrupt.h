// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ctrl+C during a long search: the first one asks the search to stop and
// show the best so far; a second one ends the program at once, as Ctrl+C
// does elsewhere, for a user who does not want to wait.

#include <atomic>

namespace tessaplex::cli {

// While an InterruptScope lives, SIGINT sets the flag StopFlag() returns
// instead of ending the program. One scope at a time; the previous handler
// comes back when it ends.
class InterruptScope {
 public:
  InterruptScope();
  ~InterruptScope();
  InterruptScope(const InterruptScope&) = delete;
  InterruptScope& operator=(const InterruptScope&) = delete;

  // Set once Ctrl+C was pressed in this scope.
  [[nodiscard]] static const std::atomic<bool>* StopFlag();

 private:
  void (*previous_)(int);
};

}  // namespace tessaplex::cli
