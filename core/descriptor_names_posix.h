// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which names stand for an open descriptor of this process, decided by
// where their links lead (POSIX; /proc on Linux).

#include <optional>
#include <string>

namespace tessaplex::file_internal {

// The descriptor of this process that `path` stands for when its links
// lead to one (/dev/stdout, //dev/stdout, /dev/./fd/1, /proc/self/fd/1,
// /proc/thread-self/fd/1, or a link of one's own to one of these), or
// nullopt. Decided by where each link lies, not by how it is spelled.
std::optional<int> DescriptorOfName(const std::string& path);

}  // namespace tessaplex::file_internal
