// SPDX-License-Identifier: GPL-3.0-or-later
// How soon Analyse returns once its stop flag is set, on 16 KB, 1 MB and
// 10 MB of cipher text, for each kind of search; beside it the time a
// whole analysis takes, the longest wait between two progress reports and
// the peak memory. A plain program that prints a Markdown table.
//
//   analysis_stop_bench [--delay MS] [--sizes 16000,1000000,10000000]
//                       [--repeat N] [--no-whole]
//   (the stop comes MS milliseconds after the start, default 100; each
//   stop is timed N times, default 3; --no-whole leaves out the whole runs)
//
// The text is the held-out German chapter (no model was made from it),
// repeated to the size, in capitals, under a 12-letter key.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "analysis/analysis.h"
#include "engine/random.h"
#include "engine/vigenere.h"

using namespace tessaplex;
using namespace tessaplex::analysis;
using Clock = std::chrono::steady_clock;

namespace {

std::string HeldOutCapitals() {
  std::ifstream in(std::string(TESSAPLEX_BENCH_DATA) + "/de_heldout.txt", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return text;
}

std::string Repeated(const std::string& text, std::size_t size) {
  std::string out;
  out.reserve(size);
  while (out.size() < size) out.append(text, 0, std::min(text.size(), size - out.size()));
  return out;
}

struct Search {
  const char* name;
  AnalysisOptions options;
  AlphabetPair pair;
  std::string key;  // empty: a generated key from `state`
  std::uint32_t state = 0;
};

struct Run {
  double seconds = 0;          // from the start (or the stop) to the return
  double longest_silence = 0;  // longest time without a progress report, from the start
  bool stopped = false;
};

Run Measure(const std::string& cipher, const AnalysisOptions& options, int stop_after_ms) {
  std::atomic<bool> stop{false};
  Clock::time_point last_report = Clock::now();
  Run run;
  SearchControl control;
  control.stop = &stop;
  control.progress = [&](double) {
    const auto now = Clock::now();
    run.longest_silence = std::max(run.longest_silence, std::chrono::duration<double>(now - last_report).count());
    last_report = now;
  };
  std::atomic<bool> finished{false};
  Clock::time_point stop_time{};
  std::thread stopper;
  if (stop_after_ms >= 0) {
    stopper = std::thread([&] {
      const auto until = Clock::now() + std::chrono::milliseconds(stop_after_ms);
      while (!finished.load() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      stop_time = Clock::now();
      stop.store(true);
    });
  }
  const auto begin = Clock::now();
  const AnalysisResult result = Analyse(cipher, options, control);
  const auto end = Clock::now();
  finished.store(true);
  if (stopper.joinable()) stopper.join();
  run.longest_silence = std::max(run.longest_silence, std::chrono::duration<double>(end - last_report).count());
  run.stopped = result.stopped;
  run.seconds = std::chrono::duration<double>(end - (stop_after_ms >= 0 ? stop_time : begin)).count();
  return run;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  int delay_ms = 100;
  int repeat = 3;
  bool whole_runs = true;
  std::vector<std::size_t> sizes = {16'000, 1'000'000, 10'000'000};
  for (int i = 1; i < argc; ++i) {
    const bool has_value = i + 1 < argc;
    if (!std::strcmp(argv[i], "--no-whole")) whole_runs = false;
    if (!has_value) continue;
    if (!std::strcmp(argv[i], "--delay")) delay_ms = std::atoi(argv[++i]);
    if (!std::strcmp(argv[i], "--repeat")) repeat = std::max(1, std::atoi(argv[++i]));
    if (!std::strcmp(argv[i], "--sizes")) {
      sizes.clear();
      for (const char* p = argv[++i]; *p;) {
        char* end = nullptr;
        sizes.push_back(std::strtoull(p, &end, 10));
        p = *end == ',' ? end + 1 : end;
      }
    }
  }
  const std::string plain = HeldOutCapitals();

  std::vector<Search> searches;
  {
    Search s{"typed key, all lengths", {}, StandardPair(), "ZWOELFZEICHE"};
    searches.push_back(s);
  }
  {
    Search s{"start number, all 2^32", {}, {}, "SONNE"};
    s.options.mode = AlphabetMode::kStandardRandom;
    s.options.unknown_start = StartRange{};
    Generator generator;
    s.pair = RandomPair(generator, kStandardSet, 1'234'567);
    searches.push_back(s);
  }
  {
    Search s{"generated key, clock day", {}, StandardPair(), ""};
    s.options.key_source = KeySource::kGeneratedKey;
    s.state = 80'000'000;  // late in the day: found near the end of the scan
    searches.push_back(s);
  }

  std::printf("Stop after %d ms: time from the stop to Analyse's return, median and longest of %d\n\n", delay_ms,
              repeat);
  std::printf(
      "| text | search | whole run (s) | stop to return, median (ms) | longest (ms) | longest without progress (s) "
      "|\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (std::size_t size : sizes) {
    const std::string text = Repeated(plain, size);
    for (const Search& search : searches) {
      std::string key = search.key;
      if (key.empty()) {
        Generator generator(search.state);
        key = RandomKey(generator, search.pair.plain, static_cast<std::int64_t>(size));
      }
      std::string cipher;
      Transformer(search.pair, key, Direction::kEncrypt).Append(text, cipher);
      // A start number search over all 2^32 takes minutes: its whole run
      // is not timed.
      const bool whole = whole_runs && search.options.unknown_start == std::nullopt;
      const Run full = whole ? Measure(cipher, search.options, -1) : Run{};
      std::vector<double> stops;
      double silence = full.longest_silence;
      bool all_stopped = true;
      for (int r = 0; r < repeat; ++r) {
        const Run stopped = Measure(cipher, search.options, delay_ms);
        stops.push_back(stopped.seconds * 1000);
        all_stopped = all_stopped && stopped.stopped;
        silence = std::max(silence, stopped.longest_silence);
      }
      std::sort(stops.begin(), stops.end());
      std::printf("| %zu B | %s | %s | %.1f%s | %.1f | %.2f |\n", size, search.name,
                  whole ? std::to_string(full.seconds).substr(0, 5).c_str() : "—", stops[stops.size() / 2],
                  all_stopped ? "" : " (some ended before the stop)", stops.back(), silence);
      std::fflush(stdout);
    }
  }
  std::printf("\nPeak memory of the process: %.0f MB (the largest text and its cipher are %.0f MB)\n", PeakMegabytes(),
              2.0 * static_cast<double>(sizes.back()) / 1e6);
  return 0;
}
