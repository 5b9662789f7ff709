// SPDX-License-Identifier: GPL-3.0-or-later
// The wrappers behind fault_injection.h. Each one asks the environment
// anew, so a test can switch faults on and off between calls.

#include "fault_injection.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

namespace {

// Stands between the program and the C library: each wrapper finds the real function, checks the
// environment and then either sets errno and returns -1 or passes the call on. The path behind a
// descriptor or new name decides whether a call is affected, and only an affected call of the
// armed kind is counted. The byte and failure counts are shared by all threads under g_mutex and
// start again with a new run label. The hook has a lock of its own and works whether or not a
// fault is armed. The functions at the end only change the environment and the hook.
std::mutex g_mutex;
std::string g_run;          // TESSAPLEX_FAULT_RUN of the counts below
std::size_t g_written = 0;  // bytes the affected files took in this run
unsigned g_failed = 0;      // calls that failed in this run
// Counts up at each InjectFault, so two cases with equal settings still get different run labels
// and fresh counts.
std::atomic<unsigned> g_run_number{0};

std::mutex g_hook_mutex;
std::string g_hook_call;
std::string g_hook_folder;
std::function<void(const std::string&)> g_hook;

template <typename F>
F Next(const char* name) {
  // RTLD_NEXT searches the libraries after this one; a plain lookup by name could find the wrapper
  // itself and recurse forever.
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// Whether `call` is the failing one now.
bool Armed(const char* call) {
  const char* fault = std::getenv("TESSAPLEX_FAULT");
  return fault && std::strcmp(fault, call) == 0;
}

bool InFolder(const std::string& path, const char* folder) {
  if (!folder || !*folder) return false;
  // The slash keeps neighbours apart: folder "/tmp/a" matches "/tmp/a/x" but not "/tmp/ab/x".
  // Without a name, files in subfolders match too.
  const std::string prefix = std::string(folder) + "/";
  if (path.compare(0, prefix.size(), prefix) != 0) return false;
  const char* name = std::getenv("TESSAPLEX_FAULT_NAME");
  // With a name set, the rest of the path must equal it exactly: for "x.txt" in "/tmp/a",
  // "/tmp/a/x.txt" passes and "/tmp/a/x.txt.tmp" does not.
  return !name || !*name || path.compare(prefix.size(), std::string::npos, name) == 0;
}

bool InFolder(const std::string& path) { return InFolder(path, std::getenv("TESSAPLEX_FAULT_DIR")); }

// The path of the file open as `fd`, or "" (as the kernel names it).
std::string PathOf(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return {};
  // readlink writes no terminating zero, so the length it returns bounds the string.
  return std::string(target, static_cast<std::size_t>(n));
}

bool FdInFolder(int fd) { return InFolder(PathOf(fd)); }

// The path `name` names relative to the folder open as `dir`.
std::string PathAt(int dir, const char* name) {
  // An absolute name ignores the folder descriptor, as renameat itself does.
  if (name[0] == '/' || dir == AT_FDCWD) return name;
  return PathOf(dir) + "/" + name;
}

int FaultErrno() {
  const char* name = std::getenv("TESSAPLEX_FAULT_ERRNO");
  if (name && std::strcmp(name, "EIO") == 0) return EIO;
  if (name && std::strcmp(name, "EFBIG") == 0) return EFBIG;
  return ENOSPC;
}

// Starts the counts anew when TESSAPLEX_FAULT_RUN changed. Holds g_mutex.
void FollowRun() {
  const char* run = std::getenv("TESSAPLEX_FAULT_RUN");
  // An unset label counts as the empty one, which is also what g_run starts with.
  if (g_run != (run ? run : "")) {
    g_run = run ? run : "";
    g_written = 0;
    g_failed = 0;
  }
}

// Whether this call fails: false once TESSAPLEX_FAULT_COUNT calls failed,
// and when TESSAPLEX_FAULT_RAISE sends a signal instead. Holds g_mutex.
bool CountFailure() {
  const char* count = std::getenv("TESSAPLEX_FAULT_COUNT");
  const unsigned most = count ? static_cast<unsigned>(std::strtoul(count, nullptr, 10)) : 0;
  // 0, like an unset variable, means no limit. With 1, the first call fails and the second finds
  // g_failed at 1 and goes through.
  if (most != 0 && g_failed >= most) return false;
  // Counted before the signal is considered, so a limit of 1 also sends the signal only once.
  ++g_failed;
  if (const char* raise = std::getenv("TESSAPLEX_FAULT_RAISE")) {
    ::kill(::getpid(), std::atoi(raise));
    return false;
  }
  return true;
}

// Whether the armed `call` on the file at `path` fails now.
bool Fails(const char* call, const std::string& path) {
  // These checks come before the counting, so calls of another kind or on other files use up none
  // of the failures.
  if (!Armed(call) || !InFolder(path)) return false;
  std::lock_guard lock(g_mutex);
  FollowRun();
  return CountFailure();
}

void RunHook(const char* call, int fd) {
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard lock(g_hook_mutex);
    if (!g_hook || g_hook_call != call) return;
    // Copied so that the hook runs without the lock: it may itself close files, which comes back
    // into this function.
    hook = g_hook;
  }
  const std::string path = PathOf(fd);
  // InFolder also applies TESSAPLEX_FAULT_NAME, so a name set for a fault narrows the hook to that
  // file as well.
  if (InFolder(path, g_hook_folder.c_str())) hook(path);
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buffer, size_t count) {
  static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
  if (!Armed("write") || !FdInFolder(fd)) return real(fd, buffer, count);
  std::size_t room = 0;
  {
    std::lock_guard lock(g_mutex);
    FollowRun();
    const char* after = std::getenv("TESSAPLEX_FAULT_AFTER");
    const std::size_t limit = after ? std::strtoull(after, nullptr, 10) : 0;
    // With a limit of 10 and writes of 8 bytes, the first passes whole, the second is cut to 2 and
    // the third has no room left and fails.
    room = limit > g_written ? limit - g_written : 0;
    if (room > count) room = count;
    g_written += room;
    if (room == 0 && CountFailure()) {
      errno = FaultErrno();
      return -1;
    }
    // Reached when the failure limit is used up or a signal was sent instead; the whole buffer
    // then goes through.
    if (room == 0) room = count;  // the fault has passed
  }
  return real(fd, buffer, room);
}

int fsync(int fd) {
  static const auto real = Next<int (*)(int)>("fsync");
  if (Fails("fsync", PathOf(fd))) {
    errno = FaultErrno();
    return -1;
  }
  return real(fd);
}

int fdatasync(int fd) {
  static const auto real = Next<int (*)(int)>("fdatasync");
  RunHook("fdatasync", fd);
  if (Fails("fdatasync", PathOf(fd))) {
    errno = FaultErrno();
    return -1;
  }
  return real(fd);
}

int close(int fd) {
  static const auto real = Next<int (*)(int)>("close");
  RunHook("close", fd);
  // The path must be read before the descriptor is closed, since its link in /proc goes with it.
  // Asking Armed first spares every other close that lookup.
  if (Armed("close") && Fails("close", PathOf(fd))) {
    // The descriptor is gone all the same, as with a real failing close.
    real(fd);
    // Set after the real close, which may change errno itself.
    errno = FaultErrno();
    return -1;
  }
  return real(fd);
}

int fchmod(int fd, mode_t mode) {
  static const auto real = Next<int (*)(int, mode_t)>("fchmod");
  if (Fails("fchmod", PathOf(fd))) {
    errno = FaultErrno();
    return -1;
  }
  return real(fd, mode);
}

int ftruncate(int fd, off_t length) {
  static const auto real = Next<int (*)(int, off_t)>("ftruncate");
  if (Fails("ftruncate", PathOf(fd))) {
    errno = FaultErrno();
    return -1;
  }
  return real(fd, length);
}

int fallocate(int fd, int mode, off_t offset, off_t length) {
  static const auto real = Next<int (*)(int, int, off_t, off_t)>("fallocate");
  // Needs no armed fault and is not counted; the variable only has to exist, whatever its value.
  if (std::getenv("TESSAPLEX_NO_FALLOCATE") && FdInFolder(fd)) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return real(fd, mode, offset, length);
}

int rename(const char* from, const char* to) {
  static const auto real = Next<int (*)(const char*, const char*)>("rename");
  // Compared as the caller wrote it, so the folder must be given in the same form.
  if (Fails("rename", to)) {
    errno = FaultErrno();
    return -1;
  }
  return real(from, to);
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  static const auto real = Next<int (*)(int, const char*, int, const char*)>("renameat");
  // Shares the name "rename", so one setting covers both calls.
  if (Fails("rename", PathAt(to_dir, to))) {
    errno = FaultErrno();
    return -1;
  }
  return real(from_dir, from, to_dir, to);
}

}  // extern "C"

namespace tessaplex::testing {

void InjectFault(const std::string& call, const std::string& folder, const std::string& error_name,
                 std::size_t after_bytes, const std::string& name, unsigned count) {
  ::setenv("TESSAPLEX_FAULT_DIR", folder.c_str(), 1);
  ::setenv("TESSAPLEX_FAULT_ERRNO", error_name.c_str(), 1);
  ::setenv("TESSAPLEX_FAULT_AFTER", std::to_string(after_bytes).c_str(), 1);
  ::setenv("TESSAPLEX_FAULT_RUN", std::to_string(++g_run_number).c_str(), 1);
  ::setenv("TESSAPLEX_FAULT_NAME", name.c_str(), 1);
  ::setenv("TESSAPLEX_FAULT_COUNT", std::to_string(count).c_str(), 1);
  ::setenv("TESSAPLEX_FAULT", call.c_str(), 1);
}

void ClearFault() {
  // Also removes the signal and fallocate settings, which InjectFault never sets. The hook stays
  // until SetCallHook replaces it.
  for (const char* name : {"TESSAPLEX_FAULT", "TESSAPLEX_FAULT_DIR", "TESSAPLEX_FAULT_ERRNO", "TESSAPLEX_FAULT_AFTER",
                           "TESSAPLEX_FAULT_RUN", "TESSAPLEX_FAULT_NAME", "TESSAPLEX_FAULT_COUNT",
                           "TESSAPLEX_FAULT_RAISE", "TESSAPLEX_NO_FALLOCATE"}) {
    ::unsetenv(name);
  }
}

void SetCallHook(const std::string& call, const std::string& folder, std::function<void(const std::string&)> hook) {
  std::lock_guard lock(g_hook_mutex);
  g_hook_call = call;
  g_hook_folder = folder;
  g_hook = std::move(hook);
}

}  // namespace tessaplex::testing
