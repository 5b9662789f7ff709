// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_table.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "analysis/analysis.h"
#include "cli/analyse_command.h"
#include "cli/commands.h"
#include "cli/invocation.h"
#include "core/german_numbers.h"
#include "engine/defaults.h"

namespace tessaplex::cli {
namespace {

// Describes the command line as static data: rows for options, lists of the options a command
// takes, and rows for commands that point at those lists. Function pointers in the rows tie in
// behaviour: the checks refuse by throwing the invocation's UsageError, and the run pointers lead
// to the code that does the work. The lookups at the end hand out the rows themselves, not copies,
// and fall back from a command's own wording to the option's. The alphabet and language checks
// read their option's value unconditionally, so they may run only when that option was given.
QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// ------------------------------------------------------ checks of options

void CheckAlphabetName(const Invocation& invocation) {
  // The dereference relies on -a being present, which holds because an option's check runs only
  // for a given option.
  const QString name = *invocation.Value(Option::kAlphabet);
  // The comparison is exact, so "Standard" with a capital is refused. Without this refusal
  // Invocation::mode() would quietly fall back to the standard alphabet for a mistyped name.
  if (ModeNamed(name)) return;
  throw invocation.UsageError("Unbekanntes Alphabet \u201E" + name +
                              "\u201C: Möglich sind standard, standard-random, extended und extended-random.");
}

// A start number or seed that would be ignored is refused: a user who
// believes the text is under a shuffled alphabet should not be wrong.
void CheckStartNumberHasUse(const Invocation& invocation) {
  // mode() yields the standard alphabet when -a is absent, so "-s 5" on its own is refused here,
  // while "-a extended-random -s 5" passes.
  if (IsRandomMode(invocation.mode())) return;
  throw invocation.UsageError("-s/--start gilt nur für die Alphabete standard-random und extended-random.");
}

// The mirror image of the check for -s. In a random mode the key command leaves the generator as
// the start number seeded it and never reads --seed, so a given seed would have no effect. Without
// -a the mode is standard and the seed is accepted.
void CheckSeedHasUse(const Invocation& invocation) {
  if (!IsRandomMode(invocation.mode())) return;
  throw invocation.UsageError(
      "--seed gilt nur für die Alphabete standard und extended; in den zufälligen Alphabeten bestimmt die "
      "Startzahl (-s) den Schlüssel.");
}

void CheckLanguageName(const Invocation& invocation) {
  const QString name = *invocation.Value(Option::kLanguage);
  // Only these two lower-case codes pass; "DE" is refused, since QString's == respects case.
  if (name == QStringLiteral("de") || name == QStringLiteral("en")) return;
  throw invocation.UsageError("Unbekannte Sprache \u201E" + name + "\u201C: Möglich sind de und en.");
}

// ------------------------------------------------------ the options

// In the order of the enum.
const OptionEntry kOptions[] = {
    {Option::kAlphabet,
     {"a", "alphabet"},
     "MODUS",
     "standard (Vorgabe), standard-random, extended oder\nextended-random",
     CheckAlphabetName},
    {Option::kStart,
     {"s", "start"},
     "ZAHL",
     "Startzahl der zufälligen Alphabete (Vorgabe: " + Latin1(kDefaultStartNumberText) + ")",
     CheckStartNumberHasUse},
    {Option::kKey, {"k", "key"}, "SCHLÜSSEL", "das Schlüsselwort"},
    {Option::kKeyFile,
     {"key-file"},
     "DATEI",
     "liest das Schlüsselwort aus einer Schlüsseldatei\n(.swd); ihre Zeilen werden aneinandergehängt"},
    {Option::kLength, {"n", "length"}, "LÄNGE", "Länge des Schlüssels (1 bis " + german::Integer(kMaxKeyLength) + ")"},
    {Option::kSeed,
     {"seed"},
     "ZAHL",
     "Startwert des Zufallsgenerators bei standard und\nextended (Vorgabe: die Uhrzeit)",
     CheckSeedHasUse},
    {Option::kOutput,
     {"o", "output"},
     "AUSGABE",
     "schreibt in die Datei AUSGABE statt auf die\nStandardausgabe; sie wird erst ersetzt, wenn alles\ngeschrieben "
     "ist"},
    {Option::kUtf8, {"utf8"}, "", "liest und schreibt UTF-8-Text statt Windows-1252-Bytes"},
    {Option::kHelp, {"h", "help"}, "", "zeigt diese Hilfe"},
    {Option::kUnknownStart,
     {"unknown-start"},
     "",
     "sucht die unbekannte Startzahl unter allen\n" + german::Integer(std::uint64_t{1} << 32) +
         " Startzahlen (mit =VON:BIS nur\nin diesem Bereich)"},
    {Option::kStartRange, {"start-range"}, "VON:BIS", "sucht die Startzahl nur von VON bis BIS"},
    {Option::kLanguage, {"language"}, "SPRACHE", "Sprache des Klartexts: de (Vorgabe) oder en", CheckLanguageName},
    {Option::kMaxLength,
     {"max-length"},
     "LÄNGE",
     "größte Schlüssellänge, die die Suche probiert\n(Vorgabe: " + german::Integer(analysis::kLongestKeyTried) + ")"},
    {Option::kGeneratedKey,
     {"generated-key"},
     "",
     "der Schlüssel wurde mit \u201Egenerieren\u201C generiert:\nDie Suche probiert die Zustände "
     "des\nZufallsgenerators (die Uhrzeiten eines Tages, mit\n-s die Zustände nach den Alphabeten der Startzahl)"},
    {Option::kAllStates,
     {"all-states"},
     "",
     "mit --generated-key: durchsucht alle\n" + german::Integer(std::uint64_t{1} << 32) +
         " Zustände des Zufallsgenerators"},
    {Option::kJson, {"json"}, "", "schreibt das ganze Ergebnis als JSON statt des Berichts"},
    {Option::kKeyLength, {"key-length"}, "LÄNGE", "sucht nur Schlüssel dieser Länge und zeigt ihre Spalten"},
};

// ------------------------------------------------------ the commands

const OptionUse kCipherOptions[] = {{Option::kAlphabet}, {Option::kStart}, {Option::kKey}, {Option::kKeyFile},
                                    {Option::kOutput},   {Option::kUtf8},  {Option::kHelp}};
// Takes neither -k nor --key-file, because the key word is what this command produces.
const OptionUse kReconstructOptions[] = {
    {Option::kAlphabet}, {Option::kStart}, {Option::kOutput}, {Option::kUtf8}, {Option::kHelp}};
// A list cannot mark an option as required, so CheckKeyLength is what insists on -n. It stands
// first here because the command's help prints options in list order.
const OptionUse kKeyOptions[] = {{Option::kLength}, {Option::kAlphabet}, {Option::kStart}, {Option::kSeed},
                                 {Option::kOutput}, {Option::kUtf8},     {Option::kHelp}};
// The command reads no file, so --utf8 affects only how the two alphabets are written.
const OptionUse kAlphabetOptions[] = {
    {Option::kAlphabet}, {Option::kStart}, {Option::kOutput}, {Option::kUtf8}, {Option::kHelp}};
// Two entries replace the general wording. For -s the value name is left as {} so that "ZAHL"
// still comes from the option, and only the description changes. For -o both are replaced, because
// here it saves a key file instead of the command's main output.
const OptionUse kAnalyseOptions[] = {
    {Option::kAlphabet},
    {Option::kStart,
     {},
     "Startzahl der zufälligen Alphabete (Vorgabe bei\nstandard-random: die letzte Zeile der Code-Datei)"},
    {Option::kUnknownStart},
    {Option::kStartRange},
    {Option::kLanguage},
    {Option::kMaxLength},
    {Option::kKeyLength},
    {Option::kGeneratedKey},
    {Option::kAllStates},
    {Option::kOutput, "DATEI", "schreibt den besten Schlüssel als Schlüsseldatei (.swd)"},
    {Option::kJson},
    {Option::kUtf8},
    {Option::kHelp},
};

// Fields are filled by position. Where a command has no check of its own, nullptr must hold that
// place: check and run have the same type, so leaving it out would compile and put the run
// function in the check's slot, with no run at all. Row order is the order in the general help.
// The further synopsis lines of analyse are indented to sit under the command name, which follows
// "Aufruf: tessaplex-cli " at 8 + 13 + 1 = 22 columns.
const CommandEntry kCommands[] = {
    {"encrypt", "verschlüsselt einen Text",
     "encrypt [-a MODUS] [-s ZAHL] (-k SCHLÜSSEL | --key-file DATEI) [-o AUSGABE] [EINGABE]",
     "Verschlüsselt die Zeilen von EINGABE (ohne EINGABE oder mit \u201E-\u201C die\n"
     "Standardeingabe) und schreibt die Code-Datei (.cod), die das Fenster nach\n"
     "Start speichern würde: jede Zeile mit CR LF, im Alphabet standard-random\n"
     "dazu die Startzahl als letzte Zeile.",
     kCipherOptions, Files::kOneInput, CheckKeyWordGiven, RunEncrypt},
    {"decrypt", "entschlüsselt einen Text",
     "decrypt [-a MODUS] [-s ZAHL] (-k SCHLÜSSEL | --key-file DATEI) [-o AUSGABE] [EINGABE]",
     "Entschlüsselt die Zeilen von EINGABE (ohne EINGABE oder mit \u201E-\u201C die\n"
     "Standardeingabe) mit demselben Schlüsselwort, Alphabet und derselben\n"
     "Startzahl, mit denen verschlüsselt wurde. Jede Zeile endet mit CR LF, im\n"
     "Alphabet standard-random folgt die Startzahl als letzte Zeile.",
     kCipherOptions, Files::kOneInput, CheckKeyWordGiven, RunDecrypt},
    {"reconstruct", "rekonstruiert das Schlüsselwort",
     "reconstruct [-a MODUS] [-s ZAHL] [-o AUSGABE] KLARTEXT GEHEIMTEXT",
     "Rekonstruiert aus dem Klartext und seinem Geheimtext Zeichen für Zeichen\n"
     "das Schlüsselwort und schreibt es mit CR LF. Zeilenumbrüche zählen nicht\n"
     "mit; eine der beiden Dateien darf \u201E-\u201C (die Standardeingabe) sein.",
     kReconstructOptions, Files::kPlainAndCipher, nullptr, RunReconstruct},
    {"key", "generiert einen zufälligen Schlüssel", "key -n LÄNGE [-a MODUS] [-s ZAHL] [--seed ZAHL] [-o AUSGABE]",
     "Generiert einen Schlüssel aus LÄNGE zufälligen Zeichen des\n"
     "Klartextalphabets und schreibt ihn mit CR LF. In den zufälligen Alphabeten\n"
     "setzt die Startzahl den Zufallsgenerator, wie im Fenster; bei standard und\n"
     "extended tut das --seed, sonst die Uhrzeit.",
     kKeyOptions, Files::kNone, CheckKeyLength, RunKey},
    {"alphabet", "zeigt die beiden Alphabete", "alphabet [-a MODUS] [-s ZAHL] [-o AUSGABE]",
     "Schreibt das Klartextalphabet und das Codierungsalphabet, jedes mit CR LF.", kAlphabetOptions, Files::kNone,
     nullptr, RunAlphabet},
    {"analyse", "knackt einen Geheimtext ohne Schlüssel",
     "analyse [-a MODUS] [-s ZAHL | --unknown-start[=VON:BIS] | --start-range VON:BIS]\n"
     "                      [--language SPRACHE] [--max-length LÄNGE | --key-length LÄNGE]\n"
     "                      [--generated-key [--all-states]] [-o DATEI] [--json] [EINGABE]",
     "Sucht den Schlüssel eines Geheimtexts, ohne ihn zu kennen (ohne EINGABE\n"
     "oder mit \u201E-\u201C von der Standardeingabe), und zeigt die Schritte dahin:\n"
     "den Friedman-Test für die Schlüssellängen, den Kasiski-Test, die häufigsten\n"
     "Zeichen jeder Spalte, dann die besten Schlüssel mit ihrer Bewertung und den\n"
     "Anfang des Klartexts. Bei standard-random steht die Startzahl in der\n"
     "letzten Zeile der Code-Datei; ist sie unbekannt, sucht --unknown-start sie\n"
     "auf allen Prozessorkernen. Strg+C bricht ab und zeigt das Beste bis dahin;\n"
     "die Datei von -o bleibt dann, wie sie war. Rückgabewert 0, wenn ein\n"
     "Schlüssel gefunden wurde.",
     kAnalyseOptions, Files::kOneInput, CheckAnalyseOptions, RunAnalyse},
};

}  // namespace

// The span refers to an array that lives as long as the program, so callers may keep it. The rows
// hold QStrings built during start-up, so static initialisers in other source files must not rely
// on them.
std::span<const OptionEntry> AllOptions() { return kOptions; }

// Has no result for "not found": each enum value needs a row in kOptions. Whoever adds an Option
// must add its row too, or the dereference below would reach past the end of the array.
const OptionEntry& EntryOf(Option option) {
  // Searches by the option field instead of indexing with the enum value, so a row out of order
  // would still be found correctly.
  return *std::find_if(std::begin(kOptions), std::end(kOptions),
                       [&](const OptionEntry& e) { return e.option == option; });
}

std::span<const CommandEntry> AllCommands() { return kCommands; }

// The match is exact and respects case. The result points into the static table, so the caller
// must not delete it and may hold on to it.
const CommandEntry* FindCommand(const QString& name) {
  const auto found =
      std::find_if(std::begin(kCommands), std::end(kCommands), [&](const CommandEntry& c) { return c.name == name; });
  // Iterators of a plain array are pointers, so a hit can be returned as it is; only the end
  // position has to be turned into nullptr.
  return found == std::end(kCommands) ? nullptr : found;
}

QString ValueNameOf(const OptionUse& use) {
  // For analyse, -o gives its own "DATEI", while -s has an empty name and gets "ZAHL" from the
  // option. A switch is empty in both places and stays empty, which OptionTerm takes as "no value
  // to show". It also means a command cannot blank out a name that the option has.
  return use.value_name.isEmpty() ? EntryOf(use.option).value_name : use.value_name;
}

QString DescriptionOf(const OptionUse& use) {
  // Follows the same rule separately from the value name, so a command can override one and
  // inherit the other. An entry such as {Option::kHelp} inherits both.
  return use.description.isEmpty() ? EntryOf(use.option).description : use.description;
}

}  // namespace tessaplex::cli
