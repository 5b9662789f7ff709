// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own message texts that more than one part of it shows or
// prints, written once, in UTF-8: the window shows them in its boxes,
// tessaplex-cli prints them, and the engine and the file layer throw them
// as Windows-1252 bytes (Windows1252Of). The words are the program's and
// never change.

#include <string>
#include <string_view>

namespace tessaplex::messages {

inline constexpr std::string_view kNothingToProcess = "Es gibt nichts zu verarbeiten!";
inline constexpr std::string_view kNoKeyWord = "Du hast kein Schlüsselwort eingegeben!";
inline constexpr std::string_view kLengthsDiffer = "Ein- und Ausgabe sind verschieden lang!";
inline constexpr std::string_view kTextTooLong = "Text überschreitet Memo-Kapazität";
inline constexpr std::string_view kStreamWriteError = "Stream-Schreibfehler";
// "%s" stands for the file name or the typed text.
inline constexpr std::string_view kCannotOpen = "Datei %s kann nicht geöffnet werden";
inline constexpr std::string_view kCannotCreate = "Datei %s kann nicht erstellt werden";
inline constexpr std::string_view kNotAnInteger = "'%s' ist kein gültiger Integerwert";
inline constexpr std::string_view kOutOfMemory = "Zu wenig Arbeitsspeicher";

// Why a file cannot be saved, after kCannotCreate or kStreamWriteError
// and a colon (the file layer and tessaplex-cli). These came after the
// texts above and follow the house style for German texts.
inline constexpr std::string_view kNameTooLong = "Der Name ist länger als 255 Bytes";
inline constexpr std::string_view kFolderNotWritable =
    "Im Ordner dürfen keine Dateien angelegt werden, und gespeichert wird über eine neue Datei daneben";
// "%s" stands for the file that holds the old text of a file written over in place.
inline constexpr std::string_view kOldTextKeptIn = "Der alte Text steht in %s";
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

// The analysis: its refusals of a text (the first "%s" stands for the
// count of alphabet characters the text has, the second for the fewest it
// needs) and what it says when it finds no key. These came after the
// texts above and follow the house style for German texts (CONTRIBUTING.md).
inline constexpr std::string_view kNoAlphabetCharacter = "Der Text enthält kein verschlüsseltes Zeichen";
inline constexpr std::string_view kTooFewAlphabetCharacters =
    "Zu wenige verschlüsselte Zeichen: Der Text hat %s, die Analyse braucht mindestens %s";
inline constexpr std::string_view kNoKeyFound = "Kein Schlüssel gefunden";
inline constexpr std::string_view kReadsLikeNoLanguage =
    "Kein Schlüssel gefunden: Unter keinem Schlüssel liest sich der Text wie die gewählte Sprache";
inline constexpr std::string_view kKeyNotSure =
    "Nicht sicher: Mehrere Schlüssel passen etwa gleich gut; der Text ist zu kurz für einen Schlüssel dieser Länge";
// Beside kKeyNotSure: how far the text is from what the best key, a
// random key of its length, needs (%1 key characters, %2 needed, %3 in
// the text). It speaks of the key it doubts, not of keys in general.
inline constexpr std::string_view kUnicityDistance =
    "Der beste Schlüssel hat %1 Zeichen. Ein zufälliger Schlüssel dieser Länge braucht in der Theorie etwa %2 "
    "verschlüsselte Zeichen Text, bevor er sich von anderen Schlüsseln abhebt; dieser Text hat %3";
// In place of kUnicityDistance for a key found among the words (%1
// needed, %2 in the text).
inline constexpr std::string_view kUnicityDistanceOfWord =
    "Der beste Schlüssel ist ein Wort. Ein Wort braucht in der Theorie nur etwa %1 verschlüsselte Zeichen Text, "
    "weil es viel weniger Wörter als zufällige Zeichenfolgen gibt; dieser Text hat %2";
// After kUnicityDistance when the text has at least what the theory
// needs: the benchmark finds nine keys in ten only from about three times
// as many characters (%1), so "more than needed" must not read as "enough".
inline constexpr std::string_view kUnicityInPractice =
    "In der Praxis wird ein solcher Schlüssel meist erst ab etwa %1 verschlüsselten Zeichen sicher erkannt";
inline constexpr std::string_view kNoGeneratedKey =
    "Kein generierter Schlüssel gefunden: Kein Zustand des Zufallsgenerators ergibt einen lesbaren Text";
inline constexpr std::string_view kStartNumberUnknown = "Die Startzahl der zufälligen Alphabete ist unbekannt";
inline constexpr std::string_view kStoppedBeforeKey = "Abgebrochen, bevor ein Schlüssel gefunden war";
inline constexpr std::string_view kStoppedBestSoFar = "Abgebrochen: Gezeigt ist das Beste bis dahin";

// The Windows-1252 bytes of a message. Every character of these texts has
// a Windows-1252 form; one that had none would be thrown as
// std::invalid_argument, a fault of the program, not of its input.
[[nodiscard]] std::string Windows1252Of(std::string_view utf8);

// The message `pattern_utf8` in Windows-1252 with its "%s" replaced by
// `value_cp1252`, which is taken as it is.
[[nodiscard]] std::string Windows1252Of(std::string_view pattern_utf8, std::string_view value_cp1252);

// The message as a box or the terminal shows it: a "." is appended when the
// message is not empty and its last byte's code is above that of "." (so
// after a letter, a digit or "?", but not after ".", "!", "'" or a blank);
// an empty message stays empty. Works on Windows-1252 and on UTF-8 text
// alike, since every byte of a character beyond ASCII is above ".".
[[nodiscard]] std::string WithClosingPeriod(std::string message);

}  // namespace tessaplex::messages
