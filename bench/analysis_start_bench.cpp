// SPDX-License-Identifier: GPL-3.0-or-later
// The start number search of the shuffled alphabets: its speed, and how
// often it puts the true start number into the short list, on held-out
// text (bench/data/de_KIND.txt, kinds that trained no model). Prints
// Markdown tables.
//
//   analysis_start_bench [--trials N] [--bits S] [--seed N] [--seconds S] [--kinds help,messages]
//                      [--lengths 100,150,200,300] [--speed-only] [--success-only] [--standard-only]
//                      [--whole LETTERS] [--vectors plain|avx2|avx512] [--sweep-once | --range-once]
//                      [--pairs-once]
//
// Speed: nanoseconds of CPU time per start number on one thread, the best
// of three runs (the machine is shared, and the best run is the one least
// disturbed), for the whole sweep (stopped after --seconds, default 4) and
// for a range of 2^S start numbers (--bits, default 20).
//
// Success: for each text length, N texts per kind (--trials, default 12)
// under random keys of 3 to 8 letters and a random start number; the key
// length is given. All 2^32 start numbers would take a minute per text, so
// the true start number is placed at a random spot of a range of 2^S start
// numbers and the range is searched. The other start numbers of the range
// are a random sample of all 2^32: a rank r among them stands for a rank
// of about r * 2^(32-S) among all. Where the true one leads the sample, the
// scores of the sample's best 1024 against the logarithm of their rank lie
// on a straight line (the tail of a maximum of sums falls off
// exponentially), and that line read at rank 32 * 2^(S-32) gives the score
// the K-th best of all 2^32 would have: the true start number counts as in
// Analyse's short list of K (StartShortList) when it scores above it. It
// counts as found when, besides, the quick climb through its pair beats
// the climbs through the sample's best 64 others (Analyse takes the pair
// whose climb is best; those of all 2^32 rank higher by the letter counts
// than the sample's, but a climb rates whole words, where they do no
// better).
//
// --sweep-once and --range-once time only the sweep, or only a range of
// 2^S (best of 5), of the standard set at 150 letters (for a profiler).
// --pairs-once times only the building of a range's pairs of the standard
// set (PairStream over 2^S start numbers, best of 3), in each kind of
// lanes this processor has, and counts the lanes' steps a pair.
//
// --whole LETTERS (alone) runs one text of LETTERS letters under an
// 8-letter key over all 2^32 start numbers on --threads threads (default
// 2, the machine the search is sized for; 0: every core) and reports the
// wall time, the CPU time and the true start number's rank in Analyse's
// short list (StartShortList of the text).
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/key_search.h"
#include "analysis/lane_shuffle.h"
#include "analysis/language_model.h"
#include "analysis/parallel_scan.h"
#include "analysis/prepared_text.h"
#include "analysis/scoring.h"
#include "analysis/searches.h"
#include "bench/eval_support.h"
#include "engine/random.h"
#include "engine/vigenere.h"

using namespace tessaplex;
using namespace tessaplex::analysis;
using namespace tessaplex::analysis::internal;  // the scan itself, below Analyse
using namespace tessaplex::bench;

namespace {

constexpr std::size_t kShortList = 32;  // what Analyse climbs
constexpr std::size_t kSampleKept = 1024;

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

std::vector<int> NumberList(const char* text) {
  std::vector<int> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) out.push_back(std::atoi(item.c_str()));
  return out;
}

std::vector<std::string> NameList(const char* text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) out.push_back(item);
  return out;
}

struct Sample {
  std::string cipher;
  std::int32_t number = 0;
  int length = 0;
};

// A text of `letters` enciphered characters of `mode` under a random key
// of `length` characters and the pair of a random start number.
Sample MakeSample(const std::string& corpus, AlphabetMode mode, int letters, int length, std::mt19937& random) {
  const std::string_view base = BaseSet(mode);
  const PositionTable in_alphabet(base);
  Sample s;
  s.length = length;
  s.number = static_cast<std::int32_t>(random());
  const std::string plain = Piece(corpus, in_alphabet, letters, random);
  std::string key;
  for (int i = 0; i < length; ++i) key.push_back(base[random() % base.size()]);
  Generator generator;
  const AlphabetPair pair = RandomPair(generator, base, s.number);
  Transformer(pair, key, Direction::kEncrypt).Append(plain, s.cipher);
  return s;
}

// CPU nanoseconds per start number: the whole sweep on one thread,
// stopped after `seconds` (none when seconds < 0), and a range of 2^bits
// (none when bits == 0).
std::pair<double, double> Speed(const Sample& s, AlphabetMode mode, double seconds, int bits, int runs) {
  double best_sweep = 1e30, best_range = 1e30;
  for (int run = 0; run < runs; ++run) {
    bool stopped = false;
    if (seconds >= 0) {
      std::atomic<bool> stop{false};
      double done = 0;
      SearchControl control;
      control.stop = &stop;
      const auto wall = std::chrono::steady_clock::now();
      control.progress = [&](double fraction) {
        done = fraction;
        if (std::chrono::steady_clock::now() - wall > std::chrono::duration<double>(seconds)) stop = true;
      };
      const double t0 = ProcessSeconds();
      (void)SearchStartNumbers(s.cipher, mode, Language::kGerman, s.length, StartRange{}, kShortList, 1, control,
                               &stopped);
      const double sweep = (ProcessSeconds() - t0) / (done * 4294967296.0);
      if (done > 0) best_sweep = std::min(best_sweep, sweep);
    }
    if (bits == 0) continue;
    const auto first = static_cast<std::uint32_t>(s.number) - (1u << (bits - 1));
    const double t0 = ProcessSeconds();
    (void)SearchStartNumbers(s.cipher, mode, Language::kGerman, s.length, StartRange{first, first + ((1u << bits) - 1)},
                             kShortList, 1, {}, &stopped);
    best_range = std::min(best_range, (ProcessSeconds() - t0) / std::ldexp(1.0, bits));
  }
  return {best_sweep * 1e9, best_range * 1e9};
}

// What a sampled range says of one text.
struct Outcome {
  bool in_sample_list = false;  // among the scan's kept of the range
  bool first_in_sample = false;
  bool in_short_list = false;  // extrapolated to all 2^32
  bool picked = false;         // in the short list, and its climb beats those of the sample's best others
  double rank = 0;             // extrapolated rank among all 2^32 (0 = first)
};

// The penalised cost of a quick climb through the pair of `number`, as
// Analyse climbs each short-listed pair.
std::int64_t ClimbCost(const Sample& s, AlphabetMode mode, std::int32_t number) {
  Generator generator;
  const SymbolSet set = SymbolSetOf(mode);
  const PreparedText prepared = Prepare(s.cipher, RandomPair(generator, BaseSet(mode), number), set);
  const Scoring scoring = Scoring::ForSearch(Language::kGerman, set, prepared.code_index.size());
  return SearchLength(prepared, scoring, s.length, 2, Moves::kColumns).penalised;
}

constexpr std::size_t kClimbedOthers = 64;

Outcome Sampled(const Sample& s, AlphabetMode mode, int letters, int bits, std::mt19937& random) {
  const std::uint32_t offset = random() & ((1u << bits) - 1);
  const std::uint32_t first = static_cast<std::uint32_t>(s.number) - offset;
  bool stopped = false;
  const std::vector<StartCandidate> kept =
      SearchStartNumbers(s.cipher, mode, Language::kGerman, s.length, StartRange{first, first + ((1u << bits) - 1)},
                         kSampleKept, 0, {}, &stopped);
  Generator generator;
  const AlphabetPair pair = RandomPair(generator, BaseSet(mode), s.number);
  Outcome out;
  double true_score = 0;
  std::vector<double> others;
  std::vector<std::int32_t> other_numbers;
  int rank = -1;
  for (const StartCandidate& c : kept) {
    Generator g;
    const bool same = c.start_number == s.number || RandomPair(g, BaseSet(mode), c.start_number) == pair;
    if (same && rank < 0) {
      rank = static_cast<int>(others.size());
      true_score = c.column_score;
    } else if (!same) {
      others.push_back(c.column_score);
      other_numbers.push_back(c.start_number);
    }
  }
  const double scale = std::ldexp(1.0, 32 - bits);
  if (rank < 0) {
    out.rank = static_cast<double>(kSampleKept) * scale;
    return out;
  }
  out.in_sample_list = true;
  out.first_in_sample = rank == 0;
  // score = a - b ln(rank), rank counted from 1, fitted by least squares.
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  const auto count = static_cast<double>(others.size());
  for (std::size_t i = 0; i < others.size(); ++i) {
    const double x = std::log(static_cast<double>(i + 1));
    sx += x;
    sy += others[i];
    sxx += x * x;
    sxy += x * others[i];
  }
  const double b = -(count * sxy - sx * sy) / (count * sxx - sx * sx);
  const double a = (sy + b * sx) / count;
  const double listed = static_cast<double>(StartShortList(static_cast<std::size_t>(letters), std::uint64_t{1} << 32));
  const double bar = a - b * (std::log(listed) - (32 - bits) * std::log(2.0));
  out.in_short_list = rank == 0 ? true_score > bar : rank * scale < listed;
  if (out.in_short_list) {
    const std::int64_t own = ClimbCost(s, mode, s.number);
    out.picked = true;
    for (std::size_t i = 0; i < other_numbers.size() && i < kClimbedOthers && out.picked; ++i) {
      out.picked = ClimbCost(s, mode, other_numbers[i]) > own;
    }
  }
  out.rank = rank > 0 ? rank * scale : std::exp((a - true_score) / b) * scale - 1;
  out.rank = std::max(out.rank, 0.0);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int trials = 12;
  int bits = 20;
  unsigned seed = 29;
  double seconds = 4;
  int whole = 0;
  unsigned threads = 2;
  bool speed = true, success = true, extended = true;
  bool sweep_once = false;  // one run of the standard sweep at 150 letters alone (for callgrind)
  bool range_once = false;  // the same for a range
  bool pairs_once = false;  // the pairs of a range alone, in each kind of lanes
  std::vector<std::string> kinds = {"help", "messages"};
  std::vector<int> lengths = {100, 150, 200, 300};
  for (int i = 1; i < argc; ++i) {
    const bool value = i + 1 < argc;
    if (!std::strcmp(argv[i], "--trials") && value)
      trials = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--bits") && value)
      bits = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--seed") && value)
      seed = static_cast<unsigned>(std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--seconds") && value)
      seconds = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--kinds") && value)
      kinds = NameList(argv[++i]);
    else if (!std::strcmp(argv[i], "--lengths") && value)
      lengths = NumberList(argv[++i]);
    else if (!std::strcmp(argv[i], "--threads") && value)
      threads = static_cast<unsigned>(std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--whole") && value) {
      whole = std::atoi(argv[++i]);
      speed = success = false;
    } else if (!std::strcmp(argv[i], "--speed-only"))
      success = false;
    else if (!std::strcmp(argv[i], "--standard-only"))
      extended = false;
    else if (!std::strcmp(argv[i], "--sweep-once"))
      sweep_once = true;
    else if (!std::strcmp(argv[i], "--range-once"))
      range_once = true;
    else if (!std::strcmp(argv[i], "--pairs-once"))
      pairs_once = true;
    else if (!std::strcmp(argv[i], "--success-only"))
      speed = false;
    else if (!std::strcmp(argv[i], "--vectors") && value) {
      // The scan's copy for a narrower instruction set than this
      // processor's widest: what a processor without it gets.
      const std::string name = argv[++i];
      UseScanVectors(name == "plain"  ? ScanVectors::kPlain
                     : name == "avx2" ? ScanVectors::kAvx2
                                      : ScanVectors::kAvx512);
    }
  }
  const char* const vectors_names[] = {"plain x86-64", "AVX2", "AVX-512"};
  std::printf("The scan's copy for %s (the widest here: %s).\n\n", vectors_names[static_cast<int>(ScanVectorsInUse())],
              vectors_names[static_cast<int>(WidestScanVectors())]);
  bits = std::clamp(bits, 12, 30);
  const std::string data(TESSAPLEX_BENCH_DATA);
  const std::string german = ReadFile(data + "/de_" + kinds.front() + ".txt");
  std::mt19937 random(seed);

  if (sweep_once) {
    const Sample s = MakeSample(Upper(german), AlphabetMode::kStandardRandom, 150, 8, random);
    std::printf("sweep: %.1f ns\n", Speed(s, AlphabetMode::kStandardRandom, seconds, 0, 1).first);
    return 0;
  }
  if (pairs_once) {
    const char* const lanes_names[] = {"none (one pair after another)", "AVX2", "AVX-512"};
    for (const PairLanes lanes : {PairLanes::kNone, PairLanes::kAvx2, PairLanes::kAvx512}) {
      if (lanes > WidestPairLanes()) continue;
      double best = 1e30;
      std::uint64_t sum = 0;
      double steps = 0;  // lane steps a pair, all lanes counted every block
      for (int run = 0; run < 3; ++run) {
        const double t0 = ProcessSeconds();
        auto stream = std::make_unique<PairStream>(12345u, std::uint64_t{1} << bits, 26u, kLaneBlocks, lanes);
        std::vector<std::uint32_t> at(PairStream::kRoom), numbers(PairStream::kRoom);
        for (int made = stream->Next(at.data(), numbers.data()); made > 0;
             made = stream->Next(at.data(), numbers.data())) {
          for (int k = 0; k < made; ++k) sum += stream->Places(at[k])[k % 52];
        }
        best = std::min(best, (ProcessSeconds() - t0) / std::ldexp(1.0, bits));
        steps = static_cast<double>(stream->lanes.block) * 64 * LanesOf(lanes) / std::ldexp(1.0, bits);
      }
      std::printf("pairs in lanes %s: %.1f ns a pair (%llu)", lanes_names[static_cast<int>(lanes)], best * 1e9,
                  static_cast<unsigned long long>(sum));
      if (lanes != PairLanes::kNone) std::printf(", %.1f lane steps a pair", steps);
      std::printf("\n");
    }
    return 0;
  }
  if (range_once) {
    const Sample s = MakeSample(Upper(german), AlphabetMode::kStandardRandom, 150, 8, random);
    std::printf("range of 2^%d: %.1f ns\n", bits, Speed(s, AlphabetMode::kStandardRandom, -1, bits, 5).second);
    return 0;
  }
  if (speed) {
    std::printf("## Speed: CPU ns per start number, one thread, best of 3 (sweep stopped after %.0f s)\n\n", seconds);
    std::printf("| alphabet | letters | key | whole sweep | range of 2^%d |\n|---|---|---|---|---|\n", bits);
    for (const auto& [mode, letters] :
         {std::pair{AlphabetMode::kStandardRandom, 150}, std::pair{AlphabetMode::kStandardRandom, 300},
          std::pair{AlphabetMode::kExtendedRandom, 150}}) {
      const std::string corpus = mode == AlphabetMode::kStandardRandom ? Upper(german) : german;
      const Sample s = MakeSample(corpus, mode, letters, 8, random);
      const auto [sweep, range] = Speed(s, mode, seconds, bits, 3);
      std::printf("| %s | %d | 8 | %.1f ns | %.1f ns |\n", std::string(ModeName(mode)).c_str(), letters, sweep, range);
      std::fflush(stdout);
    }
    std::printf("\n");
  }

  if (success) {
    std::printf("## Success among all 2^32 start numbers (from ranges of 2^%d)\n\n", bits);
    std::printf(
        "| alphabet | letters | texts | found | in the short list | first of its range | median rank of 2^32 | "
        "rank < 32 | rank < 4096 |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (const AlphabetMode mode : {AlphabetMode::kStandardRandom, AlphabetMode::kExtendedRandom}) {
      if (mode == AlphabetMode::kExtendedRandom && !extended) continue;
      for (const int letters : lengths) {
        int texts = 0, listed = 0, first = 0, picked = 0;
        std::vector<double> ranks;
        for (const std::string& kind : kinds) {
          const std::string raw = ReadFile(data + "/de_" + kind + ".txt");
          const std::string corpus = mode == AlphabetMode::kStandardRandom ? Upper(raw) : raw;
          for (int t = 0; t < trials; ++t) {
            const Sample s = MakeSample(corpus, mode, letters, 3 + t % 6, random);
            const Outcome o = Sampled(s, mode, letters, bits, random);
            ++texts;
            listed += o.in_short_list;
            picked += o.picked;
            first += o.first_in_sample;
            ranks.push_back(o.rank);
          }
        }
        std::sort(ranks.begin(), ranks.end());
        auto below = [&](double k) {
          return 100.0 * static_cast<double>(std::lower_bound(ranks.begin(), ranks.end(), k) - ranks.begin()) / texts;
        };
        std::printf("| %s | %d | %d | %.0f %% | %.0f %% | %.0f %% | %.3g | %.0f %% | %.0f %% |\n",
                    std::string(ModeName(mode)).c_str(), letters, texts, 100.0 * picked / texts, 100.0 * listed / texts,
                    100.0 * first / texts, ranks[ranks.size() / 2], below(32), below(4096));
        std::fflush(stdout);
      }
    }
    std::printf("\n");
  }

  if (speed) {
    // What one quick climb of a short-listed pair costs (Analyse climbs
    // each pair of the short list once).
    const Sample s = MakeSample(Upper(german), AlphabetMode::kStandardRandom, 150, 8, random);
    const Scoring scoring = Scoring::ForSearch(Language::kGerman, SymbolSet::kStandard, 150);
    const double t0 = ProcessSeconds();
    constexpr int kClimbs = 64;
    for (int i = 0; i < kClimbs; ++i) {
      Generator generator;
      const PreparedText prepared =
          Prepare(s.cipher, RandomPair(generator, kStandardSet, s.number + i), SymbolSet::kStandard);
      (void)SearchLength(prepared, scoring, s.length, 2, Moves::kColumns);
    }
    std::printf("one quick climb of a short-listed pair at 150 letters: %.2f ms CPU\n\n",
                (ProcessSeconds() - t0) * 1e3 / kClimbs);
  }

  if (whole > 0) {
    const Sample s = MakeSample(Upper(german), AlphabetMode::kStandardRandom, whole, 8, random);
    bool stopped = false;
    const auto wall = std::chrono::steady_clock::now();
    const double t0 = ProcessSeconds();
    const std::size_t listed = StartShortList(static_cast<std::size_t>(whole), std::uint64_t{1} << 32);
    const std::vector<StartCandidate> kept =
        SearchStartNumbers(s.cipher, AlphabetMode::kStandardRandom, Language::kGerman, s.length, StartRange{}, listed,
                           threads, {}, &stopped);
    const double cpu = ProcessSeconds() - t0;
    const double seconds_wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    int rank = -1;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      if (kept[i].start_number == s.number) rank = static_cast<int>(i);
    }
    std::printf("## All 2^32 start numbers, %d letters, key of 8, %u threads\n\n", whole, ThreadCount(threads));
    std::printf("wall %.1f s, CPU %.1f s (%.1f ns per start number), true start number %d: %s of %zu\n", seconds_wall,
                cpu, cpu * 1e9 / 4294967296.0, s.number,
                rank < 0 ? "not in the short list" : ("rank " + std::to_string(rank + 1)).c_str(), listed);
    if (rank < 0 && !kept.empty()) {
      // Lost by a quick stage (its full score would have been listed) or
      // outscored: the true pair's score from a small range around it.
      const auto first = static_cast<std::uint32_t>(s.number) - 2048;
      for (const StartCandidate& c :
           SearchStartNumbers(s.cipher, AlphabetMode::kStandardRandom, Language::kGerman, s.length,
                              StartRange{first, first + 4095}, 4096, 1, {}, &stopped)) {
        if (c.start_number != s.number) continue;
        std::printf("its score %.2f, the short list's last %.2f: %s\n", c.column_score, kept.back().column_score,
                    c.column_score > kept.back().column_score ? "lost by a quick stage" : "outscored");
      }
    }
  }
  return 0;
}
