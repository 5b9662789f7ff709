#pragma once
// The program's own messages as tessaplex-cli prints them (UTF-8). The
// window shows the same words in its boxes. The file messages are the
// window's own (toolkit/text_file.h).

#include <string_view>

namespace tessaplex::cli {

inline constexpr std::string_view kNothingToProcess = "Es gibt nichts zu verarbeiten!";
inline constexpr std::string_view kNoKeyWord = "Du hast kein Schlüsselwort eingegeben!";
inline constexpr std::string_view kLengthsDiffer = "Ein- und Ausgabe sind verschieden lang!";

}  // namespace tessaplex::cli
