// SPDX-License-Identifier: GPL-3.0-or-later
// The wrappers behind fault_injection.h. Each one asks the environment
// anew, so a test can switch faults on and off between calls.

#include "fault_injection.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

std::mutex g_mutex;
std::string g_run;          // TESSAPLEX_FAULT_RUN of the count below
std::size_t g_written = 0;  // bytes the affected files took in this run
std::atomic<unsigned> g_run_number{0};

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// Whether `call` is the failing one now.
bool Armed(const char* call) {
  const char* fault = std::getenv("TESSAPLEX_FAULT");
  return fault && std::strcmp(fault, call) == 0;
}

bool InFolder(const std::string& path) {
  const char* folder = std::getenv("TESSAPLEX_FAULT_DIR");
  if (!folder || !*folder) return false;
  const std::string prefix = std::string(folder) + "/";
  return path.compare(0, prefix.size(), prefix) == 0;
}

bool FdInFolder(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  return InFolder(std::string(target, static_cast<std::size_t>(n)));
}

int FaultErrno() {
  const char* name = std::getenv("TESSAPLEX_FAULT_ERRNO");
  if (name && std::strcmp(name, "EIO") == 0) return EIO;
  if (name && std::strcmp(name, "EFBIG") == 0) return EFBIG;
  return ENOSPC;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buffer, size_t count) {
  static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
  if (!Armed("write") || !FdInFolder(fd)) return real(fd, buffer, count);
  std::size_t room = 0;
  {
    std::lock_guard lock(g_mutex);
    const char* run = std::getenv("TESSAPLEX_FAULT_RUN");
    if (g_run != (run ? run : "")) {
      g_run = run ? run : "";
      g_written = 0;
    }
    const char* after = std::getenv("TESSAPLEX_FAULT_AFTER");
    const std::size_t limit = after ? std::strtoull(after, nullptr, 10) : 0;
    room = limit > g_written ? limit - g_written : 0;
    if (room > count) room = count;
    g_written += room;
  }
  if (room == 0) {
    errno = FaultErrno();
    return -1;
  }
  return real(fd, buffer, room);
}

int fsync(int fd) {
  static const auto real = Next<int (*)(int)>("fsync");
  if (Armed("fsync") && FdInFolder(fd)) {
    errno = FaultErrno();
    return -1;
  }
  return real(fd);
}

int fdatasync(int fd) {
  static const auto real = Next<int (*)(int)>("fdatasync");
  if (Armed("fdatasync") && FdInFolder(fd)) {
    errno = FaultErrno();
    return -1;
  }
  return real(fd);
}

int close(int fd) {
  static const auto real = Next<int (*)(int)>("close");
  if (Armed("close") && FdInFolder(fd)) {
    // The descriptor is gone all the same, as with a real failing close.
    real(fd);
    errno = FaultErrno();
    return -1;
  }
  return real(fd);
}

int rename(const char* from, const char* to) {
  static const auto real = Next<int (*)(const char*, const char*)>("rename");
  if (Armed("rename") && InFolder(to)) {
    errno = FaultErrno();
    return -1;
  }
  return real(from, to);
}

}  // extern "C"

namespace tessaplex::testing {

void InjectFault(const std::string& call, const std::string& folder, const std::string& error_name,
                 std::size_t after_bytes) {
  ::setenv("TESSAPLEX_FAULT_DIR", folder.c_str(), 1);
  ::setenv("TESSAPLEX_FAULT_ERRNO", error_name.c_str(), 1);
  ::setenv("TESSAPLEX_FAULT_AFTER", std::to_string(after_bytes).c_str(), 1);
  ::setenv("TESSAPLEX_FAULT_RUN", std::to_string(++g_run_number).c_str(), 1);
  ::setenv("TESSAPLEX_FAULT", call.c_str(), 1);
}

void ClearFault() {
  for (const char* name : {"TESSAPLEX_FAULT", "TESSAPLEX_FAULT_DIR", "TESSAPLEX_FAULT_ERRNO", "TESSAPLEX_FAULT_AFTER",
                           "TESSAPLEX_FAULT_RUN"}) {
    ::unsetenv(name);
  }
}

}  // namespace tessaplex::testing
