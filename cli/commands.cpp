// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include <memory>
#include <optional>
#include <string_view>

#include "cli/failure.h"
#include "cli/text_io.h"
#include "cli/typed_integer.h"
#include "core/german_numbers.h"
#include "engine/cp1252.h"
#include "engine/defaults.h"
#include "engine/error.h"
#include "engine/messages.h"
#include "engine/random.h"
#include "engine/reconstruct.h"
#include "engine/text_lines.h"
#include "engine/vigenere.h"

namespace tessaplex::cli {
namespace {

// The start number text of a random mode: as typed, or the window's default.
QString StartNumberText(const Invocation& invocation) {
  return invocation.Value(Option::kStart)
      .value_or(
          QString::fromLatin1(kDefaultStartNumberText.data(), static_cast<qsizetype>(kDefaultStartNumberText.size())));
}

// The alphabet pair of the mode. A random pair seeds the process's
// generator from the start number, as the window's alphabet menu does.
AlphabetPair PairFor(const Invocation& invocation) {
  const std::int32_t number =
      IsRandomMode(invocation.mode()) ? TypedInteger(StartNumberText(invocation), QStringLiteral("Startzahl")) : 0;
  return PairForMode(invocation.mode(), ProcessGenerator(), number);
}

// The key word: -k as typed, or the key file's lines joined, as the key
// field's are. Line breaks typed into -k drop out the same way.
std::string KeyWord(const Invocation& invocation) {
  if (const std::optional<QString> typed = invocation.Value(Option::kKey)) {
    return JoinLines(TextFromFileBytes(FromCommandLine(*typed, QStringLiteral("Schlüsselwort"))));
  }
  return JoinLines(ReadFieldText(*invocation.Value(Option::kKeyFile), invocation.encoding()));
}

// Encrypts or decrypts the input into the code file of Start, block by
// block, so a text of any size takes bounded memory (with --utf8 the input
// is read whole, then written in blocks). The engine's StartOutputStream
// lays the file out as Start does. Nothing is opened for writing before
// the input and key are checked.
void Cipher(const Invocation& invocation, Direction direction) {
  const AlphabetPair pair = PairFor(invocation);
  std::unique_ptr<FieldTextReader> reader;
  std::optional<FileIdentity> input;
  std::string text;
  if (invocation.Has(Option::kUtf8)) {
    FieldTextStream stream(invocation.files().front(), TextEncoding::kUtf8);
    input = stream.Identity();
    while (stream.ReadPiece(text)) {
    }
  } else {
    reader = OpenFieldText(invocation.files().front());
    input = reader->Identity();
    while (text.empty() && reader->ReadBlock(text)) {
    }
  }
  if (!HasLines(text)) throw Failure(kExitFailure, std::string(messages::kNothingToProcess));
  const std::string key = KeyWord(invocation);
  if (key.empty()) throw Failure(kExitFailure, std::string(messages::kNoKeyWord));

  // Only "Standard zufällig" writes the start number under the text; it
  // has parsed, so it is ASCII text.
  const std::string start_number_line = StartNumberText(invocation).toStdString();
  StartOutputStream stream(pair, key, direction,
                           invocation.mode() == AlphabetMode::kStandardRandom ? &start_number_line : nullptr);
  ResultWriter writer(invocation.output(), invocation.encoding());
  // As cat does: written straight into the file it reads (as in
  // "encrypt f >> f"), it would read its own output until the disk is full.
  if (input && writer.DirectIdentity() == input) {
    const QString& name = invocation.files().front();
    throw Failure(kExitFailure,
                  "Eingabe und Ausgabe sind dieselbe Datei (" +
                      (name == QStringLiteral("-") ? QStringLiteral("Standardeingabe") : name).toStdString() +
                      "): Das Programm würde seine eigene Ausgabe wieder einlesen.");
  }
  std::string out;
  do {
    out.clear();
    stream.Append(text, out);
    writer.Write(out);
    text.clear();
  } while (reader && reader->ReadBlock(text));
  out.clear();
  stream.Finish(out);
  writer.Write(out);
  writer.Finish();
}

// Writes `bytes` to the invocation's output.
void WriteResult(const Invocation& invocation, std::string_view bytes) {
  ResultWriter writer(invocation.output(), invocation.encoding());
  writer.Write(bytes);
  writer.Finish();
}

std::string Reconstruct(const Invocation& invocation) {
  const AlphabetPair pair = PairFor(invocation);
  const std::string plain = ReadFieldText(invocation.files()[0], invocation.encoding());
  const std::string cipher = ReadFieldText(invocation.files()[1], invocation.encoding());
  if (!HasLines(plain) || !HasLines(cipher)) throw Failure(kExitFailure, std::string(messages::kNothingToProcess));
  const std::optional<std::string> key = ReconstructKey(JoinLines(plain), JoinLines(cipher), pair);
  if (!key) throw Failure(kExitFailure, std::string(messages::kLengthsDiffer));
  return TextFromLines({*key});
}

std::string Key(const Invocation& invocation) {
  const AlphabetPair pair = PairFor(invocation);
  const std::int32_t length = TypedInteger(*invocation.Value(Option::kLength), QStringLiteral("Länge"));
  if (length > kMaxKeyLength) {
    throw Failure(kExitFailure, "Die Länge " + german::Integer(length).toStdString() + " ist zu groß: höchstens " +
                                    german::Integer(kMaxKeyLength).toStdString() + " Zeichen.");
  }
  Generator& generator = ProcessGenerator();
  if (!IsRandomMode(invocation.mode())) {
    if (const std::optional<QString> seed = invocation.Value(Option::kSeed)) {
      generator.Seed(TypedInteger(*seed, QStringLiteral("Startwert")));
    } else {
      generator.SeedFromClock();
    }
  }
  return TextFromLines({RandomKey(generator, pair.plain, length)});
}

std::string Alphabets(const Invocation& invocation) {
  const AlphabetPair pair = PairFor(invocation);
  return TextFromLines({pair.plain, pair.code});
}

}  // namespace

void RunEncrypt(const Invocation& invocation) { Cipher(invocation, Direction::kEncrypt); }
void RunDecrypt(const Invocation& invocation) { Cipher(invocation, Direction::kDecrypt); }
void RunReconstruct(const Invocation& invocation) { WriteResult(invocation, Reconstruct(invocation)); }
void RunKey(const Invocation& invocation) { WriteResult(invocation, Key(invocation)); }
void RunAlphabet(const Invocation& invocation) { WriteResult(invocation, Alphabets(invocation)); }

void CheckKeyWordGiven(const Invocation& invocation) {
  const bool typed = invocation.Has(Option::kKey);
  const bool file = invocation.Has(Option::kKeyFile);
  if (typed && file) throw invocation.UsageError("Gib das Schlüsselwort entweder mit -k oder mit --key-file an.");
  if (!typed && !file) {
    throw invocation.UsageError("Gib das Schlüsselwort mit -k SCHLÜSSEL oder --key-file DATEI an.");
  }
}

void CheckKeyLength(const Invocation& invocation) {
  const std::optional<QString> typed = invocation.Value(Option::kLength);
  if (!typed) throw invocation.UsageError("Gib die Länge des Schlüssels mit -n LÄNGE an.");
  std::int32_t length = 0;
  try {
    length = TypedInteger(*typed, QStringLiteral("Länge"));
  } catch (const Failure&) {
    return;  // refused when the command runs, with the window's message
  }
  if (length < 1) {
    throw invocation.UsageError("Die Länge des Schlüssels muss mindestens 1 sein, nicht " + german::Integer(length) +
                                ".");
  }
}

}  // namespace tessaplex::cli
