#pragma once
// The program's own messages as tessaplex-cli prints them (UTF-8). The
// window shows the same words in its boxes; messages of the window's error
// box end with the "." that the box adds.

#include <string>
#include <string_view>

#include <QString>

namespace tessaplex::cli {

inline constexpr std::string_view kNothingToProcess = "Es gibt nichts zu verarbeiten!";
inline constexpr std::string_view kNoKeyWord = "Du hast kein Schlüsselwort eingegeben!";
inline constexpr std::string_view kLengthsDiffer = "Ein- und Ausgabe sind verschieden lang!";
inline constexpr std::string_view kStreamWriteError = "Stream-Schreibfehler.";

// "Datei <name> kann nicht geöffnet werden."
inline std::string CannotOpen(const QString& name) {
  return "Datei " + name.toStdString() + " kann nicht geöffnet werden.";
}

// "Datei <name> kann nicht erstellt werden."
inline std::string CannotCreate(const QString& name) {
  return "Datei " + name.toStdString() + " kann nicht erstellt werden.";
}

}  // namespace tessaplex::cli
