// SPDX-License-Identifier: GPL-3.0-or-later
// The key search on held-out text: how often it finds the key, by key
// length and number of enciphered characters, and how long one solve
// takes. Prints Markdown tables.
//
//   analysis_bench [--variant de|en|mixed|extended|de-letters] [--trials N]
//                  [--keys 3,5,8] [--letters 50,100] [--seed N]
//
// The texts are bench/data/*_heldout.txt, chapters that trained no model.
#include <time.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/key_search.h"
#include "bench/eval_support.h"
#include "engine/vigenere.h"

using namespace tessaplex;
using namespace tessaplex::analysis;
using namespace tessaplex::bench;
using internal::ShortestPeriod;  // the search's own rule for a key's period

namespace {

// Measures how reliably and how fast Analyse recovers random keys. main picks a Variant, prepares
// its corpus once, then fills a table with one row per key length and one column per letter count.
// A trial cuts a piece of text, enciphers it with a fresh key and compares the first key found
// with the true one. One random generator runs through all the cells, so changing the lists or the
// trial count also changes the samples of later cells.
struct Variant {
  const char* name;
  const char* file;
  Language language;
  AlphabetMode mode;
  bool upper;    // the text in capitals only
  bool letters;  // and nothing but the letters: no word boundaries to see
};

// A variant with `letters` set needs `upper` as well, because the filter in main keeps only A to Z
// and would drop small letters.
constexpr Variant kVariants[] = {
    {"de", "de_heldout.txt", Language::kGerman, AlphabetMode::kStandardNormal, true, false},
    {"en", "en_heldout.txt", Language::kEnglish, AlphabetMode::kStandardNormal, true, false},
    {"mixed", "de_heldout.txt", Language::kGerman, AlphabetMode::kStandardNormal, false, false},
    {"extended", "de_heldout.txt", Language::kGerman, AlphabetMode::kExtendedNormal, false, false},
    {"de-letters", "de_heldout.txt", Language::kGerman, AlphabetMode::kStandardNormal, true, true},
};

// Turns "3,5,8" into 3, 5, 8. An item that does not begin with a number makes std::stoi throw.
std::vector<int> Numbers(const char* list) {
  std::vector<int> out;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');) out.push_back(std::stoi(item));
  return out;
}

// Brings a key to its shortest period, since ABAB and AB encipher alike and must compare as equal.
// The key's characters have to be in pair.code, as the places found there serve as indices.
std::string Reduced(const std::string& key, const AlphabetPair& pair) {
  std::vector<int> shifts;
  for (char c : key) shifts.push_back(static_cast<int>(pair.code.find(c)));
  std::string out;
  for (int s : ShortestPeriod(shifts)) out.push_back(pair.code[s]);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string variant_name = "de";
  int trials = 30;
  std::vector<int> keys = {3, 5, 8, 12, 20, 30};
  std::vector<int> letters = {50, 100, 200, 400, 1000};
  unsigned seed = 1;
  std::string data_dir = TESSAPLEX_BENCH_DATA;
  // Options are read in pairs of name and value: a last name without a value is ignored, and an
  // unknown name is skipped together with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--variant"))
      variant_name = argv[i + 1];
    else if (!std::strcmp(argv[i], "--trials"))
      trials = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--keys"))
      keys = Numbers(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--letters"))
      letters = Numbers(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--seed"))
      seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
  }
  const Variant* variant = nullptr;
  for (const Variant& v : kVariants) {
    if (variant_name == v.name) variant = &v;
  }
  if (!variant) {
    std::fprintf(stderr, "unknown variant\n");
    return 2;
  }
  std::string corpus = ReadFile(data_dir + "/" + variant->file);
  // An empty corpus has to end here, since the start of a piece is drawn modulo half its size.
  if (corpus.empty()) {
    std::fprintf(stderr, "missing %s\n", variant->file);
    return 1;
  }
  if (variant->upper) corpus = Upper(corpus);
  // Runs after the capitals are made, so that small letters survive as capitals; spaces, digits
  // and punctuation go.
  if (variant->letters) std::erase_if(corpus, [](char c) { return c < 'A' || c > 'Z'; });
  const AlphabetPair pair = variant->mode == AlphabetMode::kExtendedNormal ? ExtendedPair() : StandardPair();
  const PositionTable in_alphabet(pair.plain);
  // The same seed and options repeat the same texts and keys. Taking remainders of the raw
  // numbers, not a standard distribution, keeps them equal across standard libraries.
  std::mt19937 random(seed);

  std::printf("Variant %s: success in %% (mean CPU ms per solve), %d trials per cell\n\n", variant->name, trials);
  std::printf("| key \\ letters |");
  for (int n : letters) std::printf(" %d |", n);
  std::printf("\n|---|");
  for (std::size_t i = 0; i < letters.size(); ++i) std::printf("---|");
  std::printf("\n");
  for (int key_length : keys) {
    std::printf("| %d |", key_length);
    for (int n : letters) {
      int found = 0;
      double seconds = 0;
      for (int t = 0; t < trials; ++t) {
        // A piece of the corpus from a word start with n enciphered characters.
        std::size_t start = random() % (corpus.size() / 2);
        while (!variant->letters && start > 0 && corpus[start - 1] != ' ') --start;
        std::string plain;
        int count = 0;
        // Characters outside the alphabet are copied but not counted, so `plain` can be longer
        // than n. The index wraps to the corpus start when a piece runs past the end.
        for (std::size_t i = start; count < n; i = (i + 1) % corpus.size()) {
          plain.push_back(corpus[i]);
          if (in_alphabet[corpus[i]] != 0) ++count;
        }
        std::string key;
        // Letters are drawn independently, so a key may happen to repeat itself and be shorter in
        // effect than key_length.
        for (int k = 0; k < key_length; ++k) key.push_back(pair.plain[random() % pair.plain.size()]);
        std::string cipher;
        Transformer(pair, key, Direction::kEncrypt).Append(plain, cipher);
        AnalysisOptions options;
        options.mode = variant->mode;
        options.language = variant->language;
        // The clock is read right around Analyse, which keeps cutting and enciphering the text out
        // of the time.
        const double t0 = ThreadSeconds();
        const AnalysisResult result = Analyse(cipher, options);
        seconds += ThreadSeconds() - t0;
        // Only the top-ranked key counts; the right key in second place is a failure, as is an
        // empty result.
        if (!result.keys.empty() && Reduced(result.keys.front().key, pair) == Reduced(key, pair)) ++found;
      }
      // Adding half of `trials` rounds the integer percentage: 20 of 30 gives (2000 + 15) / 30 =
      // 67.
      std::printf(" %d (%.0f) |", (100 * found + trials / 2) / trials, 1000 * seconds / trials);
      // Shows each cell as soon as it is done, even when the output is buffered.
      std::fflush(stdout);
    }
    std::printf("\n");
  }
  return 0;
}
