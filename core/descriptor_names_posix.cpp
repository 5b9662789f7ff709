// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/descriptor_names_posix.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <utility>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include "core/posix_files.h"

namespace tessaplex::file_internal {
namespace {

// The folder of this process in /proc ("/proc/1234"), "" without one.
std::string OwnProcFolder() {
  std::string folder;
  if (char* resolved = ::realpath("/proc/self", nullptr)) {
    folder = resolved;
    std::free(resolved);
  }
  return folder;
}

// Whether `folder` (no links) is a descriptor folder of this process in
// /proc: /proc/PID/fd or /proc/PID/task/TID/fd.
bool IsOwnDescriptorFolder(const std::string& folder) {
#ifdef __linux__
  struct statfs fs {};
  if (::statfs(folder.c_str(), &fs) != 0 || fs.f_type != PROC_SUPER_MAGIC) return false;
#endif
  const std::string own = OwnProcFolder();
  if (own.empty() || !folder.ends_with("/fd")) return false;
  if (folder == own + "/fd") return true;
  const std::string task = own + "/task/";
  return folder.starts_with(task) && folder.find('/', task.size()) == folder.size() - 3;
}

}  // namespace

// The descriptor of this process that `path` stands for when its links
// lead to one (/dev/stdout, //dev/stdout, /dev/./fd/1, /proc/self/fd/1,
// /proc/thread-self/fd/1, or a link of one's own to one of these), or
// nullopt. Decided by where each link lies, not by how it is spelled.
std::optional<int> DescriptorOfName(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return std::nullopt;
    const std::string base = BaseOf(current);
    if (char* folder = ::realpath(FolderOf(current).c_str(), nullptr)) {
      const bool descriptors = IsOwnDescriptorFolder(folder);
      std::free(folder);
      if (descriptors) {
        if (base.empty() || base.size() > 9 ||
            !std::all_of(base.begin(), base.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
          return std::nullopt;
        }
        return std::stoi(base);
      }
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) return std::nullopt;
    link.resize(static_cast<std::size_t>(length));
    if (link.front() != '/') link.insert(0, FolderOf(current) + "/");
    current = std::move(link);
  }
  return std::nullopt;
}

}  // namespace tessaplex::file_internal
