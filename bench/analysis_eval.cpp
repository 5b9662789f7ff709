// SPDX-License-Identifier: GPL-3.0-or-later
// How often the analysis finds the key, and how far its confidence can be
// trusted, on kinds of text that trained no model (bench/data/LANG_KIND.txt,
// written by analysis/models/make_models.py). Uses the public interface
// only. Prints Markdown tables:
//   - success per cell (key kind, key length L, enciphered characters N)
//     and per held-out kind, with the mean CPU time of one solve;
//   - texts that read like no language under any key: how sure the
//     analysis claims to be of its nonsense key;
//   - a sweep of text lengths around the unicity distance: success against
//     N/L (enciphered characters per key character) for random keys of
//     several lengths, per language and held-out kind;
//   - a reliability table over the solves of the cells and the sweep:
//     bands of reported confidence and the share of right keys in each,
//     and the share of wrong keys among those reported with at least 95 %;
//     with several kinds, one more over each kind's solves of the cells.
// With --svg DIR it also draws the sweep and the reliability table as
// DIR/analysis-success.svg and DIR/analysis-reliability.svg.
//
//   analysis_eval [--trials N] [--sweep-trials N] [--seed N] [--kinds help,messages]
//                 [--cells NAME,...] [--svg DIR] [--key-words NAME] [--misses FILE]
//                 [--solves FILE]
//
// --sweep-trials N sets the texts per point of the sweep (as many as
// --trials unless given; 0 leaves the sweep out); --cells none leaves the
// cells out; the check cells (kCheckCells, English mixed case) run only
// when --cells names them. --key-words NAME draws the word keys from
// bench/data/LANG_NAME.txt (everyday_keywords: words of the everyday
// held-out kinds) instead of LANG_keywords.txt; a NAME with a slash is a
// path in which LANG stands for the language's code. --misses FILE writes
// a line for each key of the cells that was missed: cell, kind, right key,
// found key, the scores of their plain texts, which of them scores better
// ("search": the right key, so the search did not reach it; "model": the
// found one), in how many columns the keys differ (-1: other lengths) and
// the reported confidence; in the textbook form also what the split of
// each plain text into words costs (nats; analysis/letter_words.h) and
// the two splits, words parted by blanks. --solves FILE writes a line for each solve of
// the cells: cell, kind, whether the key was right (1 or 0), the reported
// confidence and the verdict ("sure", "unsure", "no key"), so that runs
// of parts of the cells can be counted together.
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/language_model.h"
#include "analysis/letter_words.h"
#include "bench/eval_support.h"
#include "bench/svg_charts.h"
#include "engine/vigenere.h"

using namespace tessaplex;
using namespace tessaplex::analysis;
using namespace tessaplex::bench;

namespace {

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
  std::string found;  // the best key, empty when none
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
  outcome.found = result.keys.front().key;
  return outcome;
}

// One line of --misses for a key the search missed: whether the right key's
// plain text reads better than the found one's (the search did not reach
// it) or worse (the model prefers the wrong plain text), and in how many
// columns the keys differ when they have one length.
void WriteMiss(std::FILE* out, const Cell& cell, const std::string& kind, const std::string& plain,
               const std::string& cipher, const std::string& key, const AlphabetPair& pair, const Outcome& outcome) {
  const double right_score = ScorePlainText(plain, cell.mode, cell.language);
  std::string found_plain;
  if (!outcome.found.empty()) Transformer(pair, outcome.found, Direction::kDecrypt).Append(cipher, found_plain);
  const double found_score = outcome.found.empty() ? 0 : ScorePlainText(found_plain, cell.mode, cell.language);
  int columns = -1;  // keys of another length
  if (outcome.found.size() == key.size()) {
    columns = 0;
    for (std::size_t i = 0; i < key.size(); ++i)
      columns += pair.plain.find(key[i]) != pair.plain.find(outcome.found[i]);
  }
  std::fprintf(out, "%s\t%s\t%s\t%s\t%.4f\t%.4f\t%s\t%d\t%.3f", cell.name, kind.c_str(), key.c_str(),
               outcome.found.c_str(), right_score, found_score, right_score > found_score ? "search" : "model", columns,
               outcome.confidence);
  // The textbook form: both plain texts split into words as the search
  // reads them there, and what each split costs (nats).
  if (tessaplex::analysis::internal::SymbolSetOf(cell.mode, cipher) ==
      tessaplex::analysis::internal::SymbolSet::kLetters) {
    const auto letters = [](const std::string& text) {
      std::string out;
      for (char c : text)
        if (c >= 'A' && c <= 'Z') out.push_back(c);
      return out;
    };
    const std::string right_letters = letters(plain), found_letters = letters(found_plain);
    std::fprintf(out, "\t%.1f\t%.1f\t%s\t%s", tessaplex::analysis::internal::SplitCost(right_letters, cell.language),
                 tessaplex::analysis::internal::SplitCost(found_letters, cell.language),
                 tessaplex::analysis::internal::SplitWords(right_letters, cell.language).c_str(),
                 tessaplex::analysis::internal::SplitWords(found_letters, cell.language).c_str());
  }
  std::fputc('\n', out);
}

// The sweep's design (kSweepLengths, kSweepRatios) lives in
// bench/eval_support.h, which the calibration data shares.
constexpr std::size_t kRatioCount = std::size(kSweepRatios);

// Share of keys found per ratio, for one language, kind and key length.
struct SweepLine {
  Language language;
  std::string kind;
  int key_length;
  std::vector<double> success;
};

struct Tally {
  std::vector<ConfidenceBand> bands = ReliabilityBands();
  int verdicts[4][2] = {};  // [verdict][right]

  void Count(const Outcome& outcome) {
    ++verdicts[static_cast<int>(outcome.verdict)][outcome.right ? 1 : 0];
    CountKey(bands, outcome.confidence, outcome.right);
  }
  void Add(const Tally& other) {
    for (std::size_t i = 0; i < bands.size(); ++i) {
      bands[i].keys += other.bands[i].keys;
      bands[i].right += other.bands[i].right;
      bands[i].reported_sum += other.bands[i].reported_sum;
    }
    for (int v = 0; v < 4; ++v) {
      for (int r = 0; r < 2; ++r) verdicts[v][r] += other.verdicts[v][r];
    }
  }
};

// The reliability table, the share wrong among sure keys and the verdicts.
void PrintReliability(const char* what, const Tally& tally) {
  std::printf("\nReliability over %s (random texts not included)\n\n", what);
  std::printf(
      "| reported confidence | keys | mean reported | share right | 95 %% interval of the share |\n"
      "|---|---|---|---|---|\n");
  int sure = 0, sure_wrong = 0;
  for (const ConfidenceBand& band : tally.bands) {
    if (band.low >= kSureConfidence) {
      sure += band.keys;
      sure_wrong += band.keys - band.right;
    }
    if (band.keys == 0) {
      std::printf("| %.0f–%.0f %% | 0 | – | – | – |\n", 100 * band.low, 100 * band.high);
      continue;
    }
    const auto [low, high] = WilsonInterval(band.right, band.keys);
    std::printf("| %.0f–%.0f %% | %d | %.1f %% | %.1f %% | %.1f–%.1f %% |\n", 100 * band.low, 100 * band.high,
                band.keys, 100 * band.MeanReported(), 100 * band.ShareRight(), 100 * low, 100 * high);
  }
  std::printf("\nReported with at least 95 %%: %d keys, %d wrong (%.1f %%)\n", sure, sure_wrong,
              sure ? 100.0 * sure_wrong / sure : 0.0);
  std::printf("\n| verdict | right keys | wrong keys |\n|---|---|---|\n");
  const char* names[3] = {"key found (sure)", "unsure", "no key found"};
  for (int v = 0; v < 3; ++v) {
    std::printf("| %s | %d | %d |\n", names[v], tally.verdicts[v][1], tally.verdicts[v][0]);
  }
}

// One line of the sweep: `trials` random keys of `length` per ratio on
// `corpus` (capitals), counted into `tally`.
SweepLine SweepOne(Language language, const std::string& kind, std::size_t kind_index, const std::string& corpus,
                   int length, int trials, unsigned seed, Tally& tally) {
  const AlphabetPair pair = StandardPair();
  const PositionTable in_alphabet(pair.plain);
  SweepLine line{language, kind, length, {}};
  for (double ratio : kSweepRatios) {
    const int enciphered = static_cast<int>(std::lround(ratio * length));
    std::mt19937 random(seed * 7919u + 31337u + static_cast<unsigned>(kind_index) * 104729u +
                        static_cast<unsigned>(language == kEn) * 15485863u +
                        static_cast<unsigned>(length * 131 + enciphered));
    const Cell cell{"sweep", language, kStd, Case::kCapitals, KeyKind::kRandom, length, enciphered};
    int right = 0;
    double seconds = 0;
    for (int t = 0; t < trials; ++t) {
      const std::string plain = Piece(corpus, in_alphabet, enciphered, random);
      std::string key;
      for (int i = 0; i < length; ++i) key.push_back(pair.plain[random() % pair.plain.size()]);
      std::string cipher;
      Transformer(pair, key, Direction::kEncrypt).Append(plain, cipher);
      const Outcome outcome = Solve(cipher, key, pair, cell, &seconds);
      right += outcome.right;
      tally.Count(outcome);
    }
    line.success.push_back(static_cast<double>(right) / trials);
  }
  return line;
}

// Every line of the sweep, on two threads of its own (the machine's two
// cores; the results do not depend on the threads).
std::vector<SweepLine> Sweep(const std::vector<std::string>& kinds, int trials, unsigned seed, Tally& tally) {
  const std::string data_dir = TESSAPLEX_BENCH_DATA;
  struct Job {
    Language language;
    std::size_t kind;
    int length;
  };
  std::vector<Job> jobs;
  std::map<std::pair<Language, std::size_t>, std::string> corpora;
  for (Language language : {kDe, kEn}) {
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      const std::string corpus = Upper(ReadFile(data_dir + "/" + LanguageCode(language) + "_" + kinds[k] + ".txt"));
      if (corpus.empty()) continue;
      corpora[{language, k}] = corpus;
      for (int length : kSweepLengths) jobs.push_back({language, k, length});
    }
  }
  std::vector<SweepLine> lines(jobs.size());
  std::vector<Tally> tallies(2);
  std::atomic<std::size_t> next{0};
  auto work = [&](Tally& own) {
    for (std::size_t j = next++; j < jobs.size(); j = next++) {
      const Job& job = jobs[j];
      lines[j] = SweepOne(job.language, kinds[job.kind], job.kind, corpora.at({job.language, job.kind}), job.length,
                          trials, seed, own);
    }
  };
  std::thread other(work, std::ref(tallies[1]));
  work(tallies[0]);
  other.join();
  for (const Tally& own : tallies) tally.Add(own);
  return lines;
}

void PrintSweep(const std::vector<SweepLine>& lines, int trials, unsigned seed) {
  std::printf("\nSuccess in %% against N/L, random keys, capitals, %d texts per point, seed %u\n\n| text | L |", trials,
              seed);
  for (double r : kSweepRatios) std::printf(" %g |", r);
  std::printf("\n|---|---|");
  for (std::size_t i = 0; i < kRatioCount; ++i) std::printf("---|");
  std::printf("\n");
  for (const SweepLine& line : lines) {
    std::printf("| %s %s | %d |", LanguageCode(line.language), line.kind.c_str(), line.key_length);
    for (double share : line.success) std::printf(" %.0f |", 100 * share);
    std::printf("\n");
  }
}

// The success chart of the sweep and the reliability diagram of `tally`;
// false when either cannot be written.
bool WritePictures(const std::string& dir, const std::vector<SweepLine>& sweep, const Tally& tally,
                   const std::string& sweep_note, const std::string& tally_note) {
  LineChart chart;
  chart.title = "Keys found against text length, random keys";
  chart.note = sweep_note;
  chart.x_label = "N / L: enciphered characters per key character";
  chart.y_label = "keys found";
  chart.x_max = kSweepRatios[kRatioCount - 1];
  chart.marker_x = kUnicityPerKeyCharacter;
  chart.marker_label = "unicity distance";
  for (int length : kSweepLengths) {
    ChartPanel panel;
    panel.title = "key length L = " + std::to_string(length);
    for (const SweepLine& line : sweep) {
      if (line.key_length != length) continue;
      ChartLine drawn;
      drawn.label = std::string(line.language == kDe ? "German" : "English") + ", " + line.kind;
      drawn.colour = line.language == kDe ? "#1f5fa8" : "#d2691e";
      drawn.dashed = line.kind != "help";
      for (std::size_t i = 0; i < line.success.size(); ++i) drawn.points.emplace_back(kSweepRatios[i], line.success[i]);
      panel.lines.push_back(std::move(drawn));
    }
    chart.panels.push_back(std::move(panel));
  }
  const bool success = WriteTextFile(dir + "/analysis-success.svg", LineChartSvg(chart));
  const bool reliability =
      WriteTextFile(dir + "/analysis-reliability.svg",
                    ReliabilitySvg(tally.bands, "How far the reported confidence can be trusted", tally_note));
  return success && reliability;
}

}  // namespace

int main(int argc, char** argv) {
  int trials = 30;
  int sweep_trials = -1;  // as many as --trials
  unsigned seed = 1;
  std::string svg_dir;
  std::vector<std::string> kinds = {"help", "messages"};
  std::vector<std::string> only;
  std::string key_words = "keywords";
  std::FILE* misses = nullptr;
  std::FILE* solves = nullptr;
  const std::string data_dir = TESSAPLEX_BENCH_DATA;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--trials"))
      trials = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--sweep-trials"))
      sweep_trials = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--svg"))
      svg_dir = argv[i + 1];
    else if (!std::strcmp(argv[i], "--seed"))
      seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--kinds"))
      kinds = Split(argv[i + 1], ',');
    else if (!std::strcmp(argv[i], "--cells"))
      only = Split(argv[i + 1], ',');
    else if (!std::strcmp(argv[i], "--key-words"))
      key_words = argv[i + 1];
    else if (!std::strcmp(argv[i], "--misses") || !std::strcmp(argv[i], "--solves")) {
      std::FILE*& file = !std::strcmp(argv[i], "--misses") ? misses : solves;
      if (!(file = std::fopen(argv[i + 1], "w"))) {
        std::fprintf(stderr, "analysis_eval: cannot write %s\n", argv[i + 1]);
        return 1;
      }
    }
  }
  const auto key_words_of = [&](Language language) {
    const std::string code = LanguageCode(language);
    if (key_words.find('/') == std::string::npos) return data_dir + "/" + code + "_" + key_words + ".txt";
    std::string path = key_words;
    const std::size_t at = path.find("LANG");
    if (at != std::string::npos) path.replace(at, 4, code);
    return path;
  };

  // The sweep runs beside the cells and prints after them.
  if (sweep_trials < 0) sweep_trials = trials;
  Tally cells;
  std::vector<Tally> cells_of_kind(kinds.size());  // does the confidence hold on each kind alone?
  Tally swept;
  std::future<std::vector<SweepLine>> sweeping;
  if (sweep_trials > 0) {
    sweeping = std::async(std::launch::async, [&] { return Sweep(kinds, sweep_trials, seed, swept); });
  }
  std::printf(
      "Success in %% (mean CPU ms per solve) [texts answered \"no key found\"] {share of the keys found that were "
      "called sure, in %%}, %d texts per cell and kind, seed %u\n\n",
      trials, seed);
  std::printf("| cell |");
  for (const std::string& kind : kinds) std::printf(" %s |", kind.c_str());
  std::printf(" all |\n|---|");
  for (std::size_t k = 0; k <= kinds.size(); ++k) std::printf("---|");
  std::printf("\n");

  std::vector<Cell> run_cells(std::begin(kCells), std::end(kCells));
  run_cells.insert(run_cells.end(), std::begin(kCheckCells), std::end(kCheckCells));
  for (std::size_t c = 0; c < run_cells.size(); ++c) {
    const Cell& cell = run_cells[c];
    const bool named = std::find(only.begin(), only.end(), cell.name) != only.end();
    if (c >= std::size(kCells) ? !named : !only.empty() && !named) continue;
    const AlphabetPair pair = cell.mode == kExt ? ExtendedPair() : StandardPair();
    const PositionTable in_alphabet(pair.plain);
    std::vector<std::string> words;
    if (cell.key_kind == KeyKind::kWord) {
      for (const std::string& w : Split(ReadFile(key_words_of(cell.language)), '\n'))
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
      if (cell.text_case != Case::kMixed) corpus = Upper(corpus);
      const bool textbook = cell.text_case == Case::kLetters || cell.text_case == Case::kGroups;
      std::mt19937 random(seed * 7919u + static_cast<unsigned>(k) * 104729u +
                          static_cast<unsigned>(cell.key_length * 131 + cell.enciphered));
      int right = 0, no_key = 0, right_sure = 0;
      double seconds = 0;
      for (int t = 0; t < trials; ++t) {
        std::string plain = Piece(corpus, in_alphabet, cell.enciphered, random);
        if (textbook) plain = Textbook(plain, cell.enciphered, cell.text_case == Case::kGroups);
        std::string key;
        if (cell.key_kind == KeyKind::kWord) {
          key = words[random() % words.size()];
        } else {
          for (int i = 0; i < cell.key_length; ++i) key.push_back(pair.plain[random() % pair.plain.size()]);
        }
        std::string cipher;
        Transformer(pair, key, Direction::kEncrypt).Append(plain, cipher);
        const Outcome outcome = Solve(cipher, key, pair, cell, &seconds);
        if (misses && !outcome.right) WriteMiss(misses, cell, kinds[k], plain, cipher, key, pair, outcome);
        if (solves) {
          const char* verdict = outcome.verdict == Verdict::kKeyFound ? "sure"
                                : outcome.verdict == Verdict::kNoKey  ? "no key"
                                                                      : "unsure";
          std::fprintf(solves, "%s\t%s\t%d\t%.6f\t%s\n", cell.name, kinds[k].c_str(), outcome.right ? 1 : 0,
                       outcome.confidence, verdict);
        }
        right += outcome.right;
        no_key += outcome.verdict == Verdict::kNoKey;
        right_sure += outcome.right && outcome.verdict == Verdict::kKeyFound;
        cells.Count(outcome);
        cells_of_kind[k].Count(outcome);
      }
      all_right += right;
      all_trials += trials;
      std::printf(" %d (%.0f) [%d] {%d} |", (100 * right + trials / 2) / trials, 1000 * seconds / trials, no_key,
                  right ? (100 * right_sure + right / 2) / right : 0);
      std::fflush(stdout);
    }
    std::printf(" %d |\n", all_trials ? (100 * all_right + all_trials / 2) / all_trials : 0);
  }

  std::vector<SweepLine> sweep = sweeping.valid() ? sweeping.get() : std::vector<SweepLine>{};
  if (!sweep.empty()) PrintSweep(sweep, sweep_trials, seed);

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

  PrintReliability("every solve of the cells", cells);
  if (kinds.size() > 1) {
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      PrintReliability(("the cells' solves of " + kinds[k]).c_str(), cells_of_kind[k]);
    }
  }
  Tally all = cells;
  if (!sweep.empty()) {
    all.Add(swept);
    PrintReliability("every solve of the cells and the sweep", all);
  }
  if (!svg_dir.empty()) {
    std::string kind_list;
    for (const std::string& kind : kinds) kind_list += (kind_list.empty() ? "" : " and ") + kind;
    const std::string source = "Held-out kinds of text that trained no model (" + kind_list + " in bench/data), seed " +
                               std::to_string(seed) + "\n";
    const std::string made = "; made by bench/analysis_eval";
    const std::string sweep_note =
        source + std::to_string(sweep_trials) + " texts per point, capitals, standard alphabet" + made;
    const std::string tally_note = source + "every solve of the cells (" + std::to_string(trials) +
                                   " texts per cell and kind) and of the sweep (" + std::to_string(sweep_trials) +
                                   " per point)" + made;
    if (!WritePictures(svg_dir, sweep, all, sweep_note, tally_note)) {
      std::fprintf(stderr, "analysis_eval: cannot write the pictures to %s\n", svg_dir.c_str());
      return 1;
    }
  }
  if (misses) std::fclose(misses);
  if (solves) std::fclose(solves);
  return 0;
}
