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

// The longest random key that is made; a longer one is refused before
// anything is drawn. The key field shows the key as one line wrapped at
// word boundaries, and a line without blanks costs the field time that
// grows with the square of its length: 50 000 characters are laid out in
// about 0.2 s, 100 000 already take 2 s and a million two minutes.
inline constexpr std::int64_t kMaxKeyLength = 50'000;

}  // namespace tessaplex
