// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include <memory>
#include <optional>
#include <string_view>

#include "cli/analyse_command.h"
#include "cli/failure.h"
#include "cli/text_io.h"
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

TextEncoding EncodingOf(const Request& request) {
  return request.utf8 ? TextEncoding::kUtf8 : TextEncoding::kWindows1252;
}

// Reads a typed integer by the window's rules; `what` names it when it
// holds a character that Windows-1252 lacks. Throws Failure with
// "'<text>' ist kein gültiger Integerwert." when it is no integer.
std::int32_t ParseIntegerText(const QString& text, const QString& what) {
  try {
    return ParseInteger(FromCommandLine(text, what));
  } catch (const NotAnInteger& error) {
    throw Failure(kExitFailure, messages::WithClosingPeriod(cp1252::ToUtf8(error.message())));
  }
}

// The start number text of a random mode: as typed, or the window's default.
QString StartNumberText(const Request& request) {
  return request.start_number.value_or(
      QString::fromLatin1(kDefaultStartNumberText.data(), static_cast<qsizetype>(kDefaultStartNumberText.size())));
}

// The alphabet pair of the mode. A random pair seeds the process's
// generator from the start number, as the window's alphabet menu does.
AlphabetPair PairFor(const Request& request) {
  const std::int32_t number =
      IsRandomMode(request.mode) ? ParseIntegerText(StartNumberText(request), QStringLiteral("Startzahl")) : 0;
  return PairForMode(request.mode, ProcessGenerator(), number);
}

// The key word: -k as typed, or the key file's lines joined, as the key
// field's are. Line breaks typed into -k drop out the same way.
std::string KeyWord(const Request& request) {
  if (request.key) {
    return JoinLines(TextFromFileBytes(FromCommandLine(*request.key, QStringLiteral("Schlüsselwort"))));
  }
  return JoinLines(ReadFieldText(*request.key_file, EncodingOf(request)));
}

// Encrypts or decrypts the input into the code file of Start, block by
// block, so a text of any size takes bounded memory (with --utf8 the input
// is read whole, then written in blocks). The engine's StartOutputStream
// lays the file out as Start does. Nothing is opened for writing before
// the input and key are checked.
void Cipher(const Request& request) {
  const AlphabetPair pair = PairFor(request);
  std::unique_ptr<FieldTextReader> reader;
  std::string text;
  if (request.utf8) {
    text = ReadFieldText(request.inputs.front(), TextEncoding::kUtf8);
  } else {
    reader = OpenFieldText(request.inputs.front());
    while (text.empty() && reader->ReadBlock(text)) {
    }
  }
  if (!HasLines(text)) throw Failure(kExitFailure, std::string(messages::kNothingToProcess));
  const std::string key = KeyWord(request);
  if (key.empty()) throw Failure(kExitFailure, std::string(messages::kNoKeyWord));

  const Direction direction = request.command == Command::kEncrypt ? Direction::kEncrypt : Direction::kDecrypt;
  // Only "Standard zufällig" writes the start number under the text; it
  // has parsed, so it is ASCII text.
  const std::string start_number_line = StartNumberText(request).toStdString();
  StartOutputStream stream(pair, key, direction,
                           request.mode == AlphabetMode::kStandardRandom ? &start_number_line : nullptr);
  ResultWriter writer(request.output, EncodingOf(request));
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

// Writes `bytes` to the request's output.
void WriteResult(const Request& request, std::string_view bytes) {
  ResultWriter writer(request.output, EncodingOf(request));
  writer.Write(bytes);
  writer.Finish();
}

std::string Reconstruct(const Request& request) {
  const AlphabetPair pair = PairFor(request);
  const std::string plain = ReadFieldText(request.inputs[0], EncodingOf(request));
  const std::string cipher = ReadFieldText(request.inputs[1], EncodingOf(request));
  if (!HasLines(plain) || !HasLines(cipher)) throw Failure(kExitFailure, std::string(messages::kNothingToProcess));
  const std::optional<std::string> key = ReconstructKey(JoinLines(plain), JoinLines(cipher), pair);
  if (!key) throw Failure(kExitFailure, std::string(messages::kLengthsDiffer));
  return TextFromLines({*key});
}

std::string Key(const Request& request) {
  const AlphabetPair pair = PairFor(request);
  const std::int32_t length = ParseIntegerText(*request.length, QStringLiteral("Länge"));
  if (length > kMaxKeyLength) {
    throw Failure(kExitFailure, "Die Länge " + std::to_string(length) + " ist zu groß: höchstens " +
                                    std::to_string(kMaxKeyLength) + " Zeichen.");
  }
  Generator& generator = ProcessGenerator();
  if (!IsRandomMode(request.mode)) {
    if (request.seed) {
      generator.Seed(ParseIntegerText(*request.seed, QStringLiteral("Startwert")));
    } else {
      generator.SeedFromClock();
    }
  }
  return TextFromLines({RandomKey(generator, pair.plain, length)});
}

std::string Alphabets(const Request& request) {
  const AlphabetPair pair = PairFor(request);
  return TextFromLines({pair.plain, pair.code});
}

}  // namespace

void RunCommand(const Request& request) {
  switch (request.command) {
    case Command::kEncrypt:
    case Command::kDecrypt:
      Cipher(request);
      return;
    case Command::kReconstruct:
      WriteResult(request, Reconstruct(request));
      return;
    case Command::kKey:
      WriteResult(request, Key(request));
      return;
    case Command::kAlphabet:
      WriteResult(request, Alphabets(request));
      return;
    case Command::kAnalyse:
      RunAnalyse(request);
      return;
  }
}

}  // namespace tessaplex::cli
