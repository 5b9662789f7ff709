// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/staged_files_posix.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <iterator>
#include <mutex>

#include "core/text_file.h"

namespace tessaplex {
namespace file_internal {
namespace {

// The temporary files of the saves under way, for the signal handlers: a
// fixed table whose entries are published with an atomic flag, so that a
// handler may read them without a lock.
struct StagedEntry {
  std::atomic<bool> used{false};
  int folder = -1;
  char name[NAME_MAX + 1] = {};
};
StagedEntry g_staged[16];
static_assert(std::atomic<bool>::is_always_lock_free);

// Removes every temporary file entered; safe in a signal handler.
void RemoveStagedFiles() noexcept {
  for (StagedEntry& entry : g_staged) {
    if (entry.used.load()) ::unlinkat(entry.folder, entry.name, 0);
  }
}

// Copies over old text under way (the low bits) and whether a termination
// signal came (kTerminating); the signal waits for the copies to end.
constexpr unsigned kTerminating = 1u << 31;
std::atomic<unsigned> g_copies{0};
std::atomic<int> g_waiting_signal{0};
static_assert(std::atomic<unsigned>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

[[noreturn]] void EndBySignal(int signal_number) noexcept {
  RemoveStagedFiles();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
  ::_exit(128 + signal_number);  // only when the signal was blocked
}

extern "C" void OnTerminationSignal(int signal_number) {
  const unsigned before = g_copies.fetch_or(kTerminating);
  if ((before & ~kTerminating) != 0) {
    g_waiting_signal.store(signal_number);
    return;
  }
  EndBySignal(signal_number);
}

}  // namespace

int RememberStaged(int folder, const std::string& name) {
  static std::mutex mutex;
  const std::lock_guard lock(mutex);
  for (int i = 0; i < static_cast<int>(std::size(g_staged)); ++i) {
    StagedEntry& entry = g_staged[i];
    if (entry.used.load()) continue;
    entry.folder = folder;
    const std::size_t length = std::min(name.size(), sizeof entry.name - 1);
    std::memcpy(entry.name, name.data(), length);
    entry.name[length] = '\0';
    entry.used.store(true);
    return i;
  }
  return -1;
}

void ForgetStaged(int& slot) {
  if (slot >= 0) g_staged[slot].used.store(false);
  slot = -1;
}

CopyWithoutSignals::CopyWithoutSignals() : entered_((g_copies.fetch_add(1) & kTerminating) == 0) {}

CopyWithoutSignals::~CopyWithoutSignals() {
  const unsigned before = g_copies.fetch_sub(1);
  if ((before & kTerminating) != 0 && (before & ~kTerminating) == 1 && g_waiting_signal.load() != 0) {
    EndBySignal(g_waiting_signal.load());
  }
}

}  // namespace file_internal

void HandleTerminationSignals() {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {};
    if (::sigaction(signal_number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = file_internal::OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace tessaplex
