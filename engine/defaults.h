// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixed texts and limits that the window program and tessaplex-cli share.
// Start numbers are exchanged between users, so these never change.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tessaplex {

// The sample texts the main window starts with.
inline constexpr std::string_view kSampleKeyWord = "SPRACHBAUM";
inline constexpr std::string_view kSamplePlainText = "CODIERUNGSTHEORIE";

// The text the start number prompt opens with.
inline constexpr std::string_view kDefaultStartNumberText = "-815";
// The start number taken when the prompt is cancelled.
inline constexpr std::string_view kFallbackStartNumberText = "2003";

// The text the key length prompt opens with, and the length taken when it
// is cancelled.
inline constexpr std::string_view kDefaultKeyLengthText = "100";
inline constexpr std::string_view kCancelledKeyLengthText = "4711";

// The most bytes a text field holds: a longer loaded text is refused.
inline constexpr std::size_t kFieldCapacity = std::size_t{64} * 1024 * 1024;

// The longest key the key field holds: its text is the key and a line
// break, at most kFieldCapacity bytes. A longer key is refused before it
// is made or shown.
inline constexpr std::int64_t kMaxKeyLength = static_cast<std::int64_t>(kFieldCapacity) - 2;

}  // namespace tessaplex
