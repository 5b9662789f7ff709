// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the two scans: start numbers of a shuffled pair and generator
// states of a generated key, on one thread, in CPU time, and what that
// makes for all 2^32 start numbers and a day of clock seeds on every core.
//
//   analysis_scan_bench [--count N] [--seconds S]
//   (start numbers in the range scan, default 2^24; wall seconds of the
//   whole-range scan before it is stopped, default 20)
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "analysis/analysis.h"
#include "analysis/pair_sweep.h"
#include "analysis/searches.h"
#include "engine/random.h"
#include "engine/vigenere.h"

using namespace tessaplex;
using namespace tessaplex::analysis;
using namespace tessaplex::analysis::internal;  // the scans themselves, below Analyse

namespace {

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

std::string Capitals(std::size_t letters) {
  std::ifstream in(std::string(TESSAPLEX_BENCH_DATA) + "/de_heldout.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string out;
  for (std::size_t i = 7000; i < text.size() && letters > 0; ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    out.push_back(c);
    if (c >= 'A' && c <= 'Z') --letters;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint32_t count = 1u << 24;
  double sweep_seconds = 20;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--count")) count = static_cast<std::uint32_t>(std::atoll(argv[i + 1]));
    if (!std::strcmp(argv[i], "--seconds")) sweep_seconds = std::atof(argv[i + 1]);
  }
  const unsigned cores = std::thread::hardware_concurrency();
  const std::string plain = Capitals(400);

  // Start numbers, a range: a text under the pair of 1000, the scan from 0,
  // each pair built anew.
  Generator generator;
  AlphabetPair pair = RandomPair(generator, kStandardSet, 1000);
  std::string cipher;
  Transformer(pair, "SCHLUESSEL", Direction::kEncrypt).Append(plain, cipher);
  double t0 = ProcessSeconds();
  bool stopped = false;
  auto starts = SearchStartNumbers(cipher, AlphabetMode::kStandardRandom, Language::kGerman, 10,
                                   StartRange{0, count - 1}, 32, 1, {}, &stopped);
  double seconds = ProcessSeconds() - t0;
  const double range_rate = count / seconds;
  std::printf("start numbers in a range: %.2f million per CPU second (%.0f ns each); true pair ranked %s\n",
              range_rate / 1e6, 1e9 / range_rate,
              !starts.empty() && starts[0].start_number == 1000 ? "first" : "NOT first");

  // All start numbers, in the generator's order from state 0: the pair of
  // a start number 1000 steps along; stopped after `sweep_seconds`.
  const auto number = static_cast<std::int32_t>(JumpState(0, 1000));
  pair = RandomPair(generator, kStandardSet, number);
  cipher.clear();
  Transformer(pair, "SCHLUESSEL", Direction::kEncrypt).Append(plain, cipher);
  std::atomic<bool> stop{false};
  double done = 0;
  SearchControl control;
  control.stop = &stop;
  const auto wall = std::chrono::steady_clock::now();
  control.progress = [&](double fraction) {
    done = fraction;
    if (std::chrono::steady_clock::now() - wall > std::chrono::duration<double>(sweep_seconds)) stop = true;
  };
  t0 = ProcessSeconds();
  starts = SearchStartNumbers(cipher, AlphabetMode::kStandardRandom, Language::kGerman, 10, StartRange{}, 32, 1,
                              control, &stopped);
  seconds = ProcessSeconds() - t0;
  const double sweep_rate = done * 4294967296.0 / seconds;
  std::printf(
      "all start numbers in the generator's order: %.2f million per CPU second (%.0f ns each); true pair "
      "ranked %s\n",
      sweep_rate / 1e6, 1e9 / sweep_rate, !starts.empty() && starts[0].start_number == number ? "first" : "NOT first");
  std::printf("  all 2^32 on %u cores: %.1f minutes\n", cores, 4294967296.0 / sweep_rate / cores / 60);

  // Generated key: a key drawn after the clock seed 12345678, the scan over
  // `count` seeds around it.
  Generator clock(12345678);
  const std::string key = RandomKey(clock, kStandardSet, 1000);
  cipher.clear();
  Transformer(StandardPair(), key, Direction::kEncrypt).Append(plain, cipher);
  t0 = ProcessSeconds();
  const auto states = SearchGeneratedKey(cipher, StandardPair(), AlphabetMode::kStandardNormal, Language::kGerman,
                                         GeneratorStates::kClockDay, std::nullopt, 1, {}, &stopped);
  seconds = ProcessSeconds() - t0;
  const double state_rate = 86400000.0 / seconds;
  std::printf("clock seeds: %.1f million per CPU second (%.1f ns each); seed %s\n", state_rate / 1e6, 1e9 / state_rate,
              !states.empty() && states[0].state == 12345678u ? "found" : "NOT found");
  std::printf("  a day of clock seeds on %u cores: %.1f s\n", cores, 86400000.0 / state_rate / cores);
  std::printf("  all 2^32 states on %u cores: %.1f minutes\n", cores, 4294967296.0 / state_rate / cores / 60);
  return 0;
}
