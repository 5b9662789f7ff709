// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_table.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/defaults.h"

namespace tessaplex::cli {
namespace {

constexpr std::array kCipherOptions = {Option::kAlphabet, Option::kStart, Option::kKey, Option::kKeyFile,
                                       Option::kOutput,   Option::kUtf8,  Option::kHelp};
constexpr std::array kReconstructOptions = {Option::kAlphabet, Option::kStart, Option::kOutput, Option::kUtf8,
                                            Option::kHelp};
constexpr std::array kKeyOptions = {Option::kLength, Option::kAlphabet, Option::kStart, Option::kSeed,
                                    Option::kOutput, Option::kUtf8,     Option::kHelp};
constexpr std::array kAlphabetOptions = {Option::kAlphabet, Option::kStart, Option::kOutput, Option::kUtf8,
                                         Option::kHelp};
constexpr std::array kAnalyseOptions = {
    Option::kAlphabet,  Option::kAnalyseStart, Option::kUnknownStart, Option::kStartRange, Option::kLanguage,
    Option::kMaxLength, Option::kKeyLength,    Option::kGeneratedKey, Option::kAllStates,  Option::kKeyOutput,
    Option::kJson,      Option::kUtf8,         Option::kHelp};

QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

std::span<const OptionEntry> AllOptions() {
  static const std::array<OptionEntry, 19> options = {{
      {Option::kAlphabet,
       {"a", "alphabet"},
       "MODUS",
       "standard (Vorgabe), standard-random, extended oder\nextended-random"},
      {Option::kStart,
       {"s", "start"},
       "ZAHL",
       "Startzahl der zufälligen Alphabete (Vorgabe: " + Latin1(kDefaultStartNumberText) + ")"},
      {Option::kKey, {"k", "key"}, "SCHLÜSSEL", "das Schlüsselwort"},
      {Option::kKeyFile,
       {"key-file"},
       "DATEI",
       "liest das Schlüsselwort aus einer Schlüsseldatei\n(.swd); ihre Zeilen werden "
       "aneinandergehängt"},
      {Option::kLength,
       {"n", "length"},
       "LÄNGE",
       "Länge des Schlüssels (höchstens " + QString::number(kMaxKeyLength) + ")"},
      {Option::kSeed,
       {"seed"},
       "ZAHL",
       "Startwert des Zufallsgenerators bei standard und\nextended (Vorgabe: die Uhrzeit)"},
      {Option::kOutput,
       {"o", "output"},
       "AUSGABE",
       "schreibt in die Datei AUSGABE statt auf die\nStandardausgabe; sie wird erst "
       "ersetzt, wenn alles\ngeschrieben ist"},
      {Option::kUtf8, {"utf8"}, "", "liest und schreibt UTF-8-Text statt Windows-1252-Bytes"},
      {Option::kHelp, {"h", "help"}, "", "zeigt diese Hilfe"},
      {Option::kAnalyseStart,
       {"s", "start"},
       "ZAHL",
       "Startzahl der zufälligen Alphabete (Vorgabe bei\nstandard-random: die letzte Zeile der Code-Datei)"},
      {Option::kUnknownStart,
       {"unknown-start"},
       "",
       "sucht die unbekannte Startzahl unter allen 2^32\n(mit =VON:BIS nur in diesem Bereich)"},
      {Option::kStartRange, {"start-range"}, "VON:BIS", "sucht die Startzahl nur von VON bis BIS"},
      {Option::kLanguage, {"language"}, "SPRACHE", "Sprache des Klartexts: de (Vorgabe) oder en"},
      {Option::kMaxLength, {"max-length"}, "LÄNGE", "längste Schlüssellänge, die versucht wird (Vorgabe: 40)"},
      {Option::kGeneratedKey,
       {"generated-key"},
       "",
       "der Schlüssel wurde mit \"generieren\" erzeugt: sucht den\nZustand des "
       "Zufallsgenerators (die Uhrzeit eines Tages,\nmit -s den Zustand nach der Startzahl)"},
      {Option::kAllStates, {"all-states"}, "", "mit --generated-key: alle 2^32 Zustände durchsuchen"},
      {Option::kKeyOutput, {"o", "output"}, "DATEI", "schreibt den besten Schlüssel als Schlüsseldatei (.swd)"},
      {Option::kJson, {"json"}, "", "schreibt das ganze Ergebnis als JSON statt des Berichts"},
      {Option::kKeyLength, {"key-length"}, "LÄNGE", "sucht nur Schlüssel dieser Länge und zeigt ihre Spalten"},
  }};
  return options;
}

const OptionEntry& EntryOf(Option option) {
  const auto options = AllOptions();
  return *std::find_if(options.begin(), options.end(),
                       [&](const OptionEntry& entry) { return entry.option == option; });
}

std::span<const CommandEntry> AllCommands() {
  static const std::array<CommandEntry, 6> commands = {{
      {Command::kEncrypt, "encrypt", "verschlüsselt einen Text",
       "encrypt [-a MODUS] [-s ZAHL] (-k SCHLÜSSEL | --key-file DATEI) [-o AUSGABE] [EINGABE]",
       "Verschlüsselt die Zeilen von EINGABE (ohne EINGABE oder mit \"-\" die\n"
       "Standardeingabe) und schreibt die Code-Datei (.cod), die das Fenster nach\n"
       "Start speichern würde: jede Zeile mit CR LF, im Alphabet standard-random\n"
       "dazu die Startzahl als letzte Zeile.",
       kCipherOptions},
      {Command::kDecrypt, "decrypt", "entschlüsselt einen Text",
       "decrypt [-a MODUS] [-s ZAHL] (-k SCHLÜSSEL | --key-file DATEI) [-o AUSGABE] [EINGABE]",
       "Entschlüsselt die Zeilen von EINGABE (ohne EINGABE oder mit \"-\" die\n"
       "Standardeingabe) mit demselben Schlüsselwort, Alphabet und derselben\n"
       "Startzahl, mit denen verschlüsselt wurde. Jede Zeile endet mit CR LF, im\n"
       "Alphabet standard-random folgt die Startzahl als letzte Zeile.",
       kCipherOptions},
      {Command::kReconstruct, "reconstruct", "gewinnt das Schlüsselwort zurück",
       "reconstruct [-a MODUS] [-s ZAHL] [-o AUSGABE] KLARTEXT GEHEIMTEXT",
       "Gewinnt aus dem Klartext und seinem Geheimtext Zeichen für Zeichen das\n"
       "Schlüsselwort zurück und schreibt es mit CR LF. Zeilenumbrüche zählen\n"
       "nicht mit; eine der beiden Dateien darf \"-\" (die Standardeingabe) sein.",
       kReconstructOptions},
      {Command::kKey, "key", "erzeugt einen Zufallsschlüssel",
       "key -n LÄNGE [-a MODUS] [-s ZAHL] [--seed ZAHL] [-o AUSGABE]",
       "Erzeugt einen Schlüssel aus LÄNGE Zeichen des Klartextalphabets und\n"
       "schreibt ihn mit CR LF. In den zufälligen Alphabeten setzt die Startzahl\n"
       "den Zufallsgenerator, wie im Fenster; bei standard und extended tut das\n"
       "--seed, sonst die Uhrzeit.",
       kKeyOptions},
      {Command::kAlphabet, "alphabet", "zeigt die beiden Alphabete", "alphabet [-a MODUS] [-s ZAHL] [-o AUSGABE]",
       "Schreibt das Klartextalphabet und das Codierungsalphabet, jedes mit CR LF.", kAlphabetOptions},
      {Command::kAnalyse, "analyse", "bricht einen Geheimtext ohne Schlüssel",
       "analyse [-a MODUS] [-s ZAHL | --unknown-start[=VON:BIS]] [--language SPRACHE]\n"
       "                      [--max-length LÄNGE | --key-length LÄNGE] [--generated-key [--all-states]]\n"
       "                      [-o DATEI] [--json] [EINGABE]",
       "Sucht den Schlüssel eines Geheimtexts (ohne EINGABE oder mit \"-\" von der\n"
       "Standardeingabe) und zeigt die Schritte dahin: den Friedman-Test für die\n"
       "Schlüssellängen, den Kasiski-Test, die Buchstaben jeder Spalte, dann die\n"
       "besten Schlüssel mit ihrer Bewertung und den Anfang des Klartexts. Bei\n"
       "standard-random steht die Startzahl in der letzten Zeile der Code-Datei;\n"
       "ist sie unbekannt, sucht --unknown-start sie auf allen Prozessorkernen.\n"
       "Strg+C bricht ab und zeigt das Beste bis dahin. Rückgabewert 0, wenn ein\n"
       "Schlüssel gefunden wurde.",
       kAnalyseOptions},
  }};
  return commands;
}

const CommandEntry* FindCommand(const QString& name) {
  for (const CommandEntry& entry : AllCommands()) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

}  // namespace tessaplex::cli
