// SPDX-License-Identifier: GPL-3.0-or-later
// Solves of the analysis as rows of data, to fit how sure it may be of a
// key (analysis/models/fit_confidence.py reads them): for each solve what
// the analysis itself can see (the best key's score, its lead over the
// runner-up, its length, the characters of the text) and whether the key
// was right. Texts that read like no language under any key (random
// letters, a wrong start number, a standard cipher text read as extended)
// are rows whose key is never right. Uses the public interface only.
//
//   analysis_calibration_data --text de:FILE --text en:FILE [--words de:FILE --words en:FILE]
//                             [--solves N] [--seed N] [--textbook | --cells | --sweep]
//
// One text solve in three is drawn as the benchmark's sweep draws them; of
// the other solves of capitals one in three is in the textbook form
// (case "letters": letters only, run together or in groups of five;
// any text the analysis reads in that form is labelled so, random
// letters among them);
// --textbook makes every solve of text one of capitals in that form;
// --cells draws every solve as the benchmark draws the solves of its cells
// (bench/eval_support.h, kCells: each cell as often, its language,
// alphabet, case, key kind, L and N; a word key a word of the list of
// length L, drawn with the analysis's weights), on these texts, so that
// the fit sees the situations whose reliability the benchmark measures;
// --sweep draws every solve as the benchmark's sweep draws its own
// (capitals, a random key of a sweep length, a sweep ratio of letters per
// key character, as analysis_eval --cells none), on these texts.
// Of the others, with word lists, one in four is enciphered with a word of the list
// (in capitals, or as written in the extended alphabet), drawn as the
// analysis weighs the words: the word at rank r (most common first) with
// a weight of 1 / (r + 1000), as learners choose common words. The length of a
// row is the key's worth in random key characters, as the analysis counts
// it for the unicity distance.
//
// Prints CSV: language,mode,case,source,letters,true_length,length,score,
// lead,runner_length,confidence,right,symbols,found_size,weakest
// (found_size: the best key's characters, more than length for a word key;
// weakest: how firmly the best key holds its weakest column, in nats).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/language_model.h"
#include "bench/eval_support.h"
#include "engine/alphabet.h"
#include "engine/random.h"
#include "engine/vigenere.h"

using namespace tessaplex;
using namespace tessaplex::analysis;
using namespace tessaplex::bench;

namespace {

// Symbols the models score in `text`: each character of the model's
// alphabet (an umlaut or ß that passes through the standard alphabet as
// its two letters), and each run of other characters once (as the models
// count); in the textbook form the letters alone.
std::size_t ScoredSymbols(const std::string& text, AlphabetMode mode, bool textbook) {
  const bool extended = mode == AlphabetMode::kExtendedNormal || mode == AlphabetMode::kExtendedRandom;
  const PositionTable in_set(extended ? ExtendedSet() : kStandardSet);
  std::size_t count = 0;
  bool in_other = false;
  for (char c : text) {
    const char folded = !extended && c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    const auto b = static_cast<unsigned char>(c);
    if (!extended && (b == 0xC4 || b == 0xD6 || b == 0xDC || b == 0xE4 || b == 0xF6 || b == 0xFC || b == 0xDF)) {
      count += 2;
      in_other = false;
    } else if (textbook && in_set[folded] == 0) {
      continue;
    } else if (in_set[folded] != 0) {
      ++count;
      in_other = false;
    } else if (!in_other) {
      ++count;
      in_other = true;
    }
  }
  return count;
}

// Solves `cipher` and prints its row; nothing when the analysis finds no
// key or refuses the text. A row of a source other than "text" is never right.
// Its case is the one the analysis reads: letters alone, run together or in
// groups of one length (random letters, or a piece whose words happen to
// be of one length), are the textbook form whatever was drawn, and are
// judged by its model.
void Report(const std::string& cipher, const AnalysisOptions& options, const std::string& key, const char* text_case,
            const char* source, bool textbook) {
  if (internal::SymbolSetOf(options.mode, cipher) == internal::SymbolSet::kLetters) {
    text_case = "letters";
    textbook = true;
  }
  AnalysisResult result;
  try {
    result = Analyse(cipher, options);
  } catch (const InputError&) {
    return;  // too few characters of the alphabet
  }
  if (result.keys.empty()) return;
  const RankedKey& best = result.keys.front();
  const bool text = std::strcmp(source, "text") == 0;
  const bool right = text && Period(best.key, result.pair) == Period(key, result.pair);
  const double lead = std::min(60.0, result.lead_nats);
  const std::size_t runner_length = result.keys.size() > 1 ? result.keys[1].key.size() : 0;
  const bool extended = options.mode == AlphabetMode::kExtendedNormal;
  std::printf(
      "%s,%s,%s,%s,%zu,%d,%zu,%.5f,%.4f,%zu,%.6f,%d,%zu,%zu,%.4f\n",
      options.language == Language::kEnglish ? "en" : "de", extended ? "extended" : "standard", text_case, source,
      result.enciphered, static_cast<int>(key.size()),
      static_cast<std::size_t>(std::lround(static_cast<double>(result.unicity_letters) / kUnicityPerKeyCharacter)),
      best.score, lead, runner_length, best.confidence, right ? 1 : 0, ScoredSymbols(cipher, options.mode, textbook),
      best.key.size(), result.weakest_column_nats);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  int solves = 2000;
  unsigned seed = 7;
  bool textbook_only = false;
  bool cells_only = false;
  bool sweep_only = false;
  std::string texts[2];
  std::vector<std::string> words[2];
  std::vector<double> weights[2];
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--textbook")) {
      textbook_only = true;
      continue;
    }
    if (!std::strcmp(argv[i], "--cells")) {
      cells_only = true;
      continue;
    }
    if (!std::strcmp(argv[i], "--sweep")) {
      sweep_only = true;
      continue;
    }
    if (i + 1 == argc) break;
    if (!std::strcmp(argv[i], "--solves")) {
      solves = std::atoi(argv[i + 1]);
    } else if (!std::strcmp(argv[i], "--seed")) {
      seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
    } else if (!std::strcmp(argv[i], "--text")) {
      const std::string arg = argv[i + 1];
      texts[arg.rfind("en:", 0) == 0 ? 1 : 0] = ReadFile(arg.substr(3));
    } else if (!std::strcmp(argv[i], "--words")) {
      const std::string arg = argv[i + 1];
      std::stringstream in(ReadFile(arg.substr(3)));
      const int lang = arg.rfind("en:", 0) == 0 ? 1 : 0;
      for (std::string w; std::getline(in, w);) {
        if (w.empty()) continue;
        words[lang].push_back(w);
        // The analysis's prior (analysis/word_keys.cpp, kFlatRanks).
        weights[lang].push_back(1.0 / (static_cast<double>(words[lang].size()) + 1000.0));
      }
    }
    ++i;  // the option's value
  }
  if (texts[0].empty() || texts[1].empty()) {
    std::fprintf(stderr, "needs --text de:FILE and --text en:FILE\n");
    return 2;
  }
  std::mt19937 random(seed);
  std::printf(
      "language,mode,case,source,letters,true_length,length,score,lead,runner_length,confidence,right,symbols,"
      "found_size,weakest\n");
  for (int s = 0; s < solves; ++s) {
    if (sweep_only) {
      // As analysis_eval's sweep: the capitals of the text, a random key of
      // the standard alphabet, enciphered characters L times a ratio.
      const int lang = static_cast<int>(random() % 2);
      const int key_length = kSweepLengths[random() % std::size(kSweepLengths)];
      const int enciphered =
          static_cast<int>(std::lround(kSweepRatios[random() % std::size(kSweepRatios)] * key_length));
      const AlphabetPair pair = StandardPair();
      std::string key;
      for (int i = 0; i < key_length; ++i) key.push_back(pair.plain[random() % pair.plain.size()]);
      const std::string plain = Piece(Upper(texts[lang]), PositionTable(pair.plain), enciphered, random);
      std::string cipher;
      Transformer(pair, key, Direction::kEncrypt).Append(plain, cipher);
      AnalysisOptions options;
      options.language = lang ? Language::kEnglish : Language::kGerman;
      options.mode = AlphabetMode::kStandardNormal;
      Report(cipher, options, key, "capitals", "text", false);
      continue;
    }
    if (cells_only) {
      const Cell& cell = kCells[random() % std::size(kCells)];
      const int lang = cell.language == Language::kEnglish ? 1 : 0;
      const AlphabetPair pair = cell.mode == AlphabetMode::kExtendedNormal ? ExtendedPair() : StandardPair();
      const bool textbook = cell.text_case == Case::kLetters || cell.text_case == Case::kGroups;
      std::string key;
      if (cell.key_kind == KeyKind::kWord) {
        std::vector<std::size_t> fitting;
        std::vector<double> fitting_weights;
        for (std::size_t w = 0; w < words[lang].size(); ++w) {
          if (static_cast<int>(words[lang][w].size()) != cell.key_length) continue;
          fitting.push_back(w);
          fitting_weights.push_back(weights[lang][w]);
        }
        if (fitting.empty()) continue;
        std::discrete_distribution<std::size_t> word_of(fitting_weights.begin(), fitting_weights.end());
        key = Upper(words[lang][fitting[word_of(random)]]);
      } else {
        for (int i = 0; i < cell.key_length; ++i) key.push_back(pair.plain[random() % pair.plain.size()]);
      }
      const std::string corpus = cell.text_case == Case::kMixed ? texts[lang] : Upper(texts[lang]);
      std::string plain = Piece(corpus, PositionTable(pair.plain), cell.enciphered, random);
      if (textbook) plain = Textbook(plain, static_cast<std::size_t>(cell.enciphered), cell.text_case == Case::kGroups);
      std::string cipher;
      Transformer(pair, key, Direction::kEncrypt).Append(plain, cipher);
      AnalysisOptions options;
      options.language = cell.language;
      options.mode = cell.mode;
      const char* text_case = textbook ? "letters" : cell.text_case == Case::kCapitals ? "capitals" : "mixed";
      Report(cipher, options, key, text_case, "text", textbook);
      continue;
    }
    const int lang = static_cast<int>(random() % 2);
    const Language language = lang ? Language::kEnglish : Language::kGerman;
    // Modes and texts as users bring them; one solve in eight reads like
    // no language under any key.
    const int kind = static_cast<int>(random() % 8);
    const bool nonsense = kind == 7;
    // One solve of text in three is drawn as the benchmark's sweep draws
    // its solves (bench/eval_support.h): capitals, a random key of a sweep
    // length, a sweep ratio of letters per key character. How often a key
    // of middling confidence is right depends on the mix of situations, so
    // the fit sees the mix that the reliability is measured on.
    const bool sweep = !nonsense && random() % 3 == 0;
    const int variant =
        sweep || textbook_only ? 0 : static_cast<int>(random() % 4);  // 0,1 capitals; 2 mixed; 3 extended
    AlphabetMode mode = variant == 3 ? AlphabetMode::kExtendedNormal : AlphabetMode::kStandardNormal;
    const bool capitals = variant < 2;
    // One solve of capitals in three (not the sweep's) in the textbook
    // form: letters only, run together or in groups of five.
    const bool textbook = capitals && !nonsense && (textbook_only || (!sweep && random() % 3 == 0));
    // Key length uniform in 1..30, a third of them at most 8.
    const int key_length =
        sweep ? kSweepLengths[random() % std::size(kSweepLengths)]
              : (random() % 3 == 0 ? 1 + static_cast<int>(random() % 8) : 1 + static_cast<int>(random() % 30));
    Generator generator;
    const AlphabetPair pair = PairForMode(mode, generator, 0);
    std::string key;
    for (int i = 0; i < key_length; ++i) key.push_back(pair.plain[random() % pair.plain.size()]);
    if (!sweep && !words[lang].empty() && random() % 4 == 0) {
      std::discrete_distribution<std::size_t> word_of(weights[lang].begin(), weights[lang].end());
      key = words[lang][word_of(random)];
      if (mode != AlphabetMode::kExtendedNormal) key = Upper(key);
    }
    // Where the confidence is hard to judge, the text is around the
    // unicity distance of its key: three solves in four draw the letters
    // per key character log-uniform in 1..8; the rest draw the letters
    // log-uniform in 15..600, as texts come.
    const double unit = std::uniform_real_distribution<>(0, 1)(random);
    const double sweep_ratio = kSweepRatios[random() % std::size(kSweepRatios)];
    const int letters =
        sweep ? static_cast<int>(std::lround(sweep_ratio * key_length))
        : random() % 4 != 0
            ? std::max(15, static_cast<int>(std::lround(static_cast<double>(key.size()) * std::pow(8.0, unit))))
            : static_cast<int>(std::lround(15.0 * std::pow(40.0, unit)));
    std::string cipher;
    const char* source = "text";
    AnalysisOptions options;
    options.language = language;
    options.mode = mode;
    if (!nonsense) {
      std::string corpus = capitals ? Upper(texts[lang]) : texts[lang];
      std::string plain = Piece(corpus, PositionTable(pair.plain), letters, random);
      if (textbook) plain = Textbook(plain, static_cast<std::size_t>(letters), random() % 2 == 0);
      Transformer(pair, key, Direction::kEncrypt).Append(plain, cipher);
    } else {
      const int how = static_cast<int>(random() % 3);
      if (how == 0) {
        source = "random letters";
        for (int i = 0; i < letters; ++i) cipher.push_back(pair.plain[random() % pair.plain.size()]);
      } else if (how == 1) {
        // A shuffled pair read with the next start number.
        source = "wrong start number";
        mode = AlphabetMode::kStandardRandom;
        options.mode = mode;
        options.start_number = 4712;
        Generator generator;
        const AlphabetPair shuffled = PairForMode(mode, generator, 4711);
        const std::string plain = Piece(Upper(texts[lang]), PositionTable(shuffled.plain), letters, random);
        Transformer(shuffled, key, Direction::kEncrypt).Append(plain, cipher);
      } else {
        source = "standard read as extended";
        const std::string plain = Piece(Upper(texts[lang]), PositionTable(kStandardSet), letters, random);
        Transformer(StandardPair(), key, Direction::kEncrypt).Append(plain, cipher);
        mode = AlphabetMode::kExtendedNormal;
        options.mode = mode;
      }
    }
    Report(cipher, options, key, textbook ? "letters" : capitals ? "capitals" : "mixed", source, textbook);
  }
  return 0;
}
