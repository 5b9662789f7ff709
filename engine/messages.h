// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own message texts that more than one part of it shows or
// prints, written once, in UTF-8: the window shows them in its boxes,
// tessaplex-cli prints them, and the engine and the file layer throw them
// as Windows-1252 bytes (Windows1252Of). The words are the program's and
// never change.

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tessaplex::messages {

// How many "{}" `text` has, or kBadPattern when a "{" or "}" stands
// outside a "{}" or a "%" is in it (an old-style placeholder).
inline constexpr std::size_t kBadPattern = static_cast<std::size_t>(-1);
[[nodiscard]] constexpr std::size_t PlaceholdersIn(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{' && i + 1 < text.size() && text[i + 1] == '}') {
      ++count;
      ++i;
    } else if (text[i] == '{' || text[i] == '}' || text[i] == '%') {
      return kBadPattern;
    }
  }
  return count;
}

// A message with `N` places "{}", filled in their order by Windows1252Of
// or Utf8Of with exactly `N` values. A text with another count, or with a
// brace or "%" besides, does not compile, and neither does a call with
// another number of values.
template <std::size_t N>
class Pattern {
 public:
  // Implicit, so that a pattern is written as a literal like the plain
  // messages.
  consteval Pattern(const char* text) : text_(text) {
    // Not a constant expression, so a wrong count stops the build here.
    if (PlaceholdersIn(text_) != N) throw "the message does not have N places {}";
  }
  [[nodiscard]] constexpr std::string_view text() const { return text_; }

 private:
  std::string_view text_;
};

inline constexpr std::string_view kNothingToProcess = "Es gibt nichts zu verarbeiten!";
inline constexpr std::string_view kNoKeyWord = "Du hast kein Schlüsselwort eingegeben!";
inline constexpr std::string_view kLengthsDiffer = "Ein- und Ausgabe sind verschieden lang!";
inline constexpr std::string_view kTextTooLong = "Text überschreitet Memo-Kapazität";
inline constexpr std::string_view kStreamWriteError = "Stream-Schreibfehler";
// "{}" stands for the file name or the typed text.
inline constexpr Pattern<1> kCannotOpen = "Datei {} kann nicht geöffnet werden";
inline constexpr Pattern<1> kCannotCreate = "Datei {} kann nicht erstellt werden";
inline constexpr Pattern<1> kNotAnInteger = "'{}' ist kein gültiger Integerwert";
inline constexpr std::string_view kOutOfMemory = "Zu wenig Arbeitsspeicher";

// Why a file cannot be saved, after kCannotCreate or kStreamWriteError
// and a colon (the file layer and tessaplex-cli). These came after the
// texts above and follow the house style for German texts.
inline constexpr std::string_view kNameTooLong = "Der Name ist länger als 255 Bytes";
inline constexpr std::string_view kFolderNotWritable =
    "Im Ordner dürfen keine Dateien angelegt werden, und gespeichert wird über eine neue Datei daneben";
// "{}" stands for the file that holds the old text of a file written over in place.
inline constexpr Pattern<1> kOldTextKeptIn = "Der alte Text steht in {}";
inline constexpr std::string_view kReplacedMeanwhile = "Die Datei wurde während des Speicherns ersetzt";
inline constexpr std::string_view kLockedElsewhere =
    "Ein anderes Programm hält die Datei seit Sekunden gesperrt; speichere später noch einmal";
// Why Windows cannot take a file name (windows_files::ProblemOfName), and a
// file that another program keeps open so that it cannot be replaced.
inline constexpr std::string_view kWindowsDeviceName =
    "Windows reserviert diesen Namen für ein Gerät (CON, NUL, COM1 …)";
inline constexpr std::string_view kWindowsTrailingDotOrBlank =
    "Windows entfernt einen Punkt oder ein Leerzeichen am Ende des Namens";
inline constexpr std::string_view kWindowsForbiddenCharacter =
    "Windows erlaubt die Zeichen < > : \" / \\ | ? * und Steuerzeichen nicht in einem Dateinamen";
inline constexpr std::string_view kHeldOpenElsewhere = "Ein anderes Programm hat die Datei geöffnet";

// The analysis: its refusals of a text (the first "{}" stands for the
// count of alphabet characters the text has, the second for the fewest it
// needs) and what it says when it finds no key. These came after the
// texts above and follow the house style for German texts (CONTRIBUTING.md).
inline constexpr std::string_view kNoAlphabetCharacter = "Der Text enthält kein verschlüsseltes Zeichen";
inline constexpr Pattern<2> kTooFewAlphabetCharacters =
    "Zu wenige verschlüsselte Zeichen: Der Text hat {}, die Analyse braucht mindestens {}";
inline constexpr std::string_view kNoKeyFound = "Kein Schlüssel gefunden";
inline constexpr std::string_view kReadsLikeNoLanguage =
    "Kein Schlüssel gefunden: Unter keinem Schlüssel liest sich der Text wie die gewählte Sprache";
inline constexpr std::string_view kKeyNotSure =
    "Nicht sicher: Mehrere Schlüssel passen etwa gleich gut; der Text ist zu kurz für einen Schlüssel dieser Länge";
// Beside kKeyNotSure: how far the text is from what the best key, a
// random key of its length, needs (in this order: key characters, needed,
// in the text). It speaks of the key it doubts, not of keys in general.
inline constexpr Pattern<3> kUnicityDistance =
    "Der beste Schlüssel hat {} Zeichen. Ein zufälliger Schlüssel dieser Länge braucht in der Theorie etwa {} "
    "verschlüsselte Zeichen Text, bevor er sich von anderen Schlüsseln abhebt; dieser Text hat {}";
// In place of kUnicityDistance for a key found among the words (needed,
// in the text).
inline constexpr Pattern<2> kUnicityDistanceOfWord =
    "Der beste Schlüssel ist ein Wort. Ein Wort braucht in der Theorie nur etwa {} verschlüsselte Zeichen Text, "
    "weil es viel weniger Wörter als zufällige Zeichenfolgen gibt; dieser Text hat {}";
// After kUnicityDistance when the text has at least what the theory
// needs: the benchmark finds nine keys in ten only from about three times
// as many characters (the "{}"), so "more than needed" must not read as "enough".
inline constexpr Pattern<1> kUnicityInPractice =
    "In der Praxis wird ein solcher Schlüssel meist erst ab etwa {} verschlüsselten Zeichen sicher erkannt";
inline constexpr std::string_view kNoGeneratedKey =
    "Kein generierter Schlüssel gefunden: Kein Zustand des Zufallsgenerators ergibt einen lesbaren Text";
inline constexpr std::string_view kStartNumberUnknown = "Die Startzahl der zufälligen Alphabete ist unbekannt";
inline constexpr std::string_view kStoppedBeforeKey = "Abgebrochen, bevor ein Schlüssel gefunden war";
inline constexpr std::string_view kStoppedBestSoFar = "Abgebrochen: Gezeigt ist das Beste bis dahin";

// The Windows-1252 bytes of a message. Every character of these texts has
// a Windows-1252 form; one that had none would be thrown as
// std::invalid_argument, a fault of the program, not of its input.
[[nodiscard]] std::string Windows1252Of(std::string_view utf8);

// The pattern's text (UTF-8) with its places filled by `values` in order,
// each taken as it is; `to_output` converts the pattern's own pieces.
[[nodiscard]] std::string Filled(std::string_view pattern_utf8, std::initializer_list<std::string_view> values,
                                 std::string (*to_output)(std::string_view utf8));

// The message `pattern` in Windows-1252 with its places filled by
// `values_cp1252`, in order, each taken as it is.
template <std::size_t N, std::convertible_to<std::string_view>... Values>
requires(sizeof...(Values) == N) [[nodiscard]] std::string
    Windows1252Of(const Pattern<N>& pattern, const Values&... values_cp1252) {
  return Filled(pattern.text(), {std::string_view(values_cp1252)...}, &Windows1252Of);
}

// The message `pattern` in UTF-8 with its places filled by `values_utf8`,
// in order.
template <std::size_t N, std::convertible_to<std::string_view>... Values>
requires(sizeof...(Values) == N) [[nodiscard]] std::string
    Utf8Of(const Pattern<N>& pattern, const Values&... values_utf8) {
  return Filled(
      pattern.text(), {std::string_view(values_utf8)...}, +[](std::string_view utf8) { return std::string(utf8); });
}

// The message as a box or the terminal shows it: a "." is appended when the
// message is not empty and its last byte's code is above that of "." (so
// after a letter, a digit or "?", but not after ".", "!", "'" or a blank);
// an empty message stays empty. Works on Windows-1252 and on UTF-8 text
// alike, since every byte of a character beyond ASCII is above ".".
[[nodiscard]] std::string WithClosingPeriod(std::string message);

}  // namespace tessaplex::messages
