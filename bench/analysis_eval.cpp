// SPDX-License-Identifier: GPL-3.0-or-later
// How often the analysis finds the key, and how far its confidence can be
// trusted, on kinds of text that trained no model (bench/data/LANG_KIND.txt,
// written by analysis/models/make_models.py). Uses the public interface
// only. Prints Markdown tables:
//   - success per cell (key kind, key length L, enciphered characters N)
//     and per held-out kind, with the mean CPU time of one solve;
//   - texts that read like no language under any key: how sure the
//     analysis claims to be of its nonsense key;
//   - a reliability table: bands of reported confidence and the share of
//     right keys in each, and the share of wrong keys among those reported
//     with at least 95 %.
//
//   analysis_eval [--trials N] [--seed N] [--kinds help,messages] [--cells NAME,...]
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "bench/eval_support.h"
#include "engine/vigenere.h"

using namespace tessaplex;
using namespace tessaplex::analysis;
using namespace tessaplex::bench;

namespace {

enum class Case { kCapitals, kMixed };
enum class KeyKind { kRandom, kWord };

struct Cell {
  const char* name;
  Language language;
  AlphabetMode mode;
  Case text_case;
  KeyKind key_kind;
  int key_length;
  int enciphered;  // N: characters of the alphabet in the text
};

constexpr Language kDe = Language::kGerman;
constexpr Language kEn = Language::kEnglish;
constexpr AlphabetMode kStd = AlphabetMode::kStandardNormal;
constexpr AlphabetMode kExt = AlphabetMode::kExtendedNormal;

constexpr Cell kCells[] = {
    {"de random L12/N50", kDe, kStd, Case::kCapitals, KeyKind::kRandom, 12, 50},
    {"de random L20/N70", kDe, kStd, Case::kCapitals, KeyKind::kRandom, 20, 70},
    {"de random L20/N100", kDe, kStd, Case::kCapitals, KeyKind::kRandom, 20, 100},
    {"de random L30/N150", kDe, kStd, Case::kCapitals, KeyKind::kRandom, 30, 150},
    {"en random L12/N50", kEn, kStd, Case::kCapitals, KeyKind::kRandom, 12, 50},
    {"en random L20/N70", kEn, kStd, Case::kCapitals, KeyKind::kRandom, 20, 70},
    {"en random L20/N100", kEn, kStd, Case::kCapitals, KeyKind::kRandom, 20, 100},
    {"en random L30/N150", kEn, kStd, Case::kCapitals, KeyKind::kRandom, 30, 150},
    {"de word L7/N20", kDe, kStd, Case::kCapitals, KeyKind::kWord, 7, 20},
    {"de word L9/N20", kDe, kStd, Case::kCapitals, KeyKind::kWord, 9, 20},
    {"de word L12/N30", kDe, kStd, Case::kCapitals, KeyKind::kWord, 12, 30},
    {"en word L7/N20", kEn, kStd, Case::kCapitals, KeyKind::kWord, 7, 20},
    {"en word L9/N20", kEn, kStd, Case::kCapitals, KeyKind::kWord, 9, 20},
    {"en word L12/N30", kEn, kStd, Case::kCapitals, KeyKind::kWord, 12, 30},
    {"de mixed L8/N50", kDe, kStd, Case::kMixed, KeyKind::kRandom, 8, 50},
    {"de mixed L20/N100", kDe, kStd, Case::kMixed, KeyKind::kRandom, 20, 100},
    {"de extended L12/N50", kDe, kExt, Case::kMixed, KeyKind::kRandom, 12, 50},
    {"de extended L30/N100", kDe, kExt, Case::kMixed, KeyKind::kRandom, 30, 100},
    {"de random L12/N1000 (speed)", kDe, kStd, Case::kCapitals, KeyKind::kRandom, 12, 1000},
};

const char* LanguageCode(Language language) { return language == kDe ? "de" : "en"; }

std::vector<std::string> Split(const std::string& list, char separator) {
  std::vector<std::string> out;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, separator);) {
    if (!item.empty() && item.back() == '\r') item.pop_back();
    if (!item.empty()) out.push_back(item);
  }
  return out;
}

struct Outcome {
  bool right = false;
  double confidence = 0;
  Verdict verdict = Verdict::kNoKey;
};

Outcome Solve(const std::string& cipher, const std::string& key, const AlphabetPair& pair, const Cell& cell,
              double* seconds) {
  AnalysisOptions options;
  options.mode = cell.mode;
  options.language = cell.language;
  const double t0 = ThreadSeconds();
  const AnalysisResult result = Analyse(cipher, options);
  *seconds += ThreadSeconds() - t0;
  Outcome outcome;
  outcome.verdict = result.verdict;
  if (result.keys.empty()) return outcome;
  outcome.right = Period(result.keys.front().key, pair) == Period(key, pair);
  outcome.confidence = result.keys.front().confidence;
  return outcome;
}

struct Band {
  double low, high;
  int count = 0, right = 0;
  double confidence_sum = 0;
};

}  // namespace

int main(int argc, char** argv) {
  int trials = 30;
  unsigned seed = 1;
  std::vector<std::string> kinds = {"help", "messages"};
  std::vector<std::string> only;
  const std::string data_dir = TESSAPLEX_BENCH_DATA;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--trials"))
      trials = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--seed"))
      seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--kinds"))
      kinds = Split(argv[i + 1], ',');
    else if (!std::strcmp(argv[i], "--cells"))
      only = Split(argv[i + 1], ',');
  }

  int verdicts[4][2] = {};  // [verdict][right]
  std::vector<Band> bands = {{0.0, 0.5}, {0.5, 0.8}, {0.8, 0.9}, {0.9, 0.95}, {0.95, 0.99}, {0.99, 1.01}};
  std::printf("Success in %% (mean CPU ms per solve), %d texts per cell and kind, seed %u\n\n", trials, seed);
  std::printf("| cell |");
  for (const std::string& kind : kinds) std::printf(" %s |", kind.c_str());
  std::printf(" all |\n|---|");
  for (std::size_t k = 0; k <= kinds.size(); ++k) std::printf("---|");
  std::printf("\n");

  for (const Cell& cell : kCells) {
    if (!only.empty() && std::find(only.begin(), only.end(), cell.name) == only.end()) continue;
    const AlphabetPair pair = cell.mode == kExt ? ExtendedPair() : StandardPair();
    const PositionTable in_alphabet(pair.plain);
    std::vector<std::string> words;
    if (cell.key_kind == KeyKind::kWord) {
      for (const std::string& w : Split(ReadFile(data_dir + "/" + LanguageCode(cell.language) + "_keywords.txt"), '\n'))
        if (static_cast<int>(w.size()) == cell.key_length) words.push_back(Upper(w));
      if (words.empty()) {
        std::printf("| %s | no key words of this length |\n", cell.name);
        continue;
      }
    }
    std::printf("| %s |", cell.name);
    int all_right = 0, all_trials = 0;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      std::string corpus = ReadFile(data_dir + "/" + LanguageCode(cell.language) + "_" + kinds[k] + ".txt");
      if (corpus.empty()) {
        std::printf(" missing |");
        continue;
      }
      if (cell.text_case == Case::kCapitals) corpus = Upper(corpus);
      std::mt19937 random(seed * 7919u + static_cast<unsigned>(k) * 104729u +
                          static_cast<unsigned>(cell.key_length * 131 + cell.enciphered));
      int right = 0;
      double seconds = 0;
      for (int t = 0; t < trials; ++t) {
        const std::string plain = Piece(corpus, in_alphabet, cell.enciphered, random);
        std::string key;
        if (cell.key_kind == KeyKind::kWord) {
          key = words[random() % words.size()];
        } else {
          for (int i = 0; i < cell.key_length; ++i) key.push_back(pair.plain[random() % pair.plain.size()]);
        }
        std::string cipher;
        Transformer(pair, key, Direction::kEncrypt).Append(plain, cipher);
        const Outcome outcome = Solve(cipher, key, pair, cell, &seconds);
        right += outcome.right;
        ++verdicts[static_cast<int>(outcome.verdict)][outcome.right ? 1 : 0];
        for (Band& band : bands) {
          if (outcome.confidence >= band.low && outcome.confidence < band.high) {
            ++band.count;
            band.right += outcome.right;
            band.confidence_sum += outcome.confidence;
          }
        }
      }
      all_right += right;
      all_trials += trials;
      std::printf(" %d (%.0f) |", (100 * right + trials / 2) / trials, 1000 * seconds / trials);
      std::fflush(stdout);
    }
    std::printf(" %d |\n", all_trials ? (100 * all_right + all_trials / 2) / all_trials : 0);
  }

  // Texts that read like no language under any key: the best key is
  // nonsense, so any confidence in it is misplaced.
  std::printf("\nNo language under any key: %d texts per row; how often the best key was reported with confidence\n\n",
              trials);
  std::printf("| text | mean confidence | >= 50 %% | >= 95 %% | no key found |\n|---|---|---|---|---|\n");
  struct Nonsense {
    const char* name;
    AlphabetMode mode;
    int length;
  };
  for (const Nonsense& n : {Nonsense{"300 random capitals", kStd, 300}, Nonsense{"100 random capitals", kStd, 100},
                            Nonsense{"300 random extended characters", kExt, 300}}) {
    const AlphabetPair pair = n.mode == kExt ? ExtendedPair() : StandardPair();
    std::mt19937 random(seed + 17);
    double sum = 0;
    int over_half = 0, over_95 = 0, no_key = 0;
    for (int t = 0; t < trials; ++t) {
      std::string text;
      for (int i = 0; i < n.length; ++i) text.push_back(pair.plain[random() % pair.plain.size()]);
      AnalysisOptions options;
      options.mode = n.mode;
      const AnalysisResult result = Analyse(text, options);
      const double c = result.keys.empty() ? 0 : result.keys.front().confidence;
      sum += c;
      over_half += c >= 0.5;
      over_95 += c >= 0.95;
      no_key += result.verdict == Verdict::kNoKey;
    }
    std::printf("| %s | %.0f %% | %d | %d | %d |\n", n.name, 100 * sum / trials, over_half, over_95, no_key);
  }

  std::printf("\nReliability over every solve above (random texts not included)\n\n");
  std::printf("| reported confidence | keys | mean reported | share right |\n|---|---|---|---|\n");
  int sure = 0, sure_wrong = 0;
  for (const Band& band : bands) {
    if (band.low >= 0.95) {
      sure += band.count;
      sure_wrong += band.count - band.right;
    }
    const double share = band.count ? 100.0 * band.right / band.count : 0.0;
    std::printf("| %.0f–%.0f %% | %d | %.1f %% | %.1f %% |\n", 100 * band.low, std::min(100.0, 100 * band.high),
                band.count, band.count ? 100 * band.confidence_sum / band.count : 0.0, share);
  }
  std::printf("\nReported with at least 95 %%: %d keys, %d wrong (%.1f %%)\n", sure, sure_wrong,
              sure ? 100.0 * sure_wrong / sure : 0.0);
  std::printf("\n| verdict | right keys | wrong keys |\n|---|---|---|\n");
  const char* names[4] = {"key found (sure)", "unsure", "no key found", "pair unknown"};
  for (int v = 0; v < 3; ++v) std::printf("| %s | %d | %d |\n", names[v], verdicts[v][1], verdicts[v][0]);
  return 0;
}
