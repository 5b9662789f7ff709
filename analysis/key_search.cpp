// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/key_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "analysis/statistics.h"
#include "analysis/stop.h"

namespace tessaplex::analysis::internal {
namespace {

// Work per search, in scored windows: enough restarts for short texts,
// where they are cheap and needed, and few for long ones. The first climbs
// of all lengths share half of kWindowBudget; the finalists share
// kFinalistBudget: with 3 or 4 letters to a column (a key of 20 in 70
// letters) a third of the keys the finalists' climbs missed with a third
// of it were a few columns off and read worse than the right key.
constexpr double kWindowBudget = 6e6;
constexpr double kFinalistBudget = 9e6;
// The most restarts one climb gets, however short the text (more found no
// more word keys in 20 or 30 letters, at twice the time).
constexpr int kMostRestarts = 400;

// What one climb costs: a few passes of n shifts over every window.
double ClimbCost(const KeyClimber& climber, const PreparedText& text) {
  return std::max<double>(1.0, static_cast<double>(climber.ScoredSymbols())) * text.alphabet_size * 4.0;
}

// The restarts of each of `finalists` lengths that share the finalists'
// budget.
int FinalistRestarts(double climb_cost, int finalists) {
  return std::clamp(static_cast<int>(kFinalistBudget / std::max(1, finalists) / climb_cost), 2, kMostRestarts);
}

// Reports progress at most a few times a second.
class Progress {
 public:
  explicit Progress(const SearchControl& control) : control_(control) {}
  void Report(double fraction) {
    if (!control_.progress) return;
    const auto now = std::chrono::steady_clock::now();
    if (fraction < 1.0 && now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    control_.progress(fraction);
  }

 private:
  const SearchControl& control_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// With this many characters per column the index of coincidence tells a
// length that splits the text into simple substitutions from one that
// does not, and the climb can skip the latter.
constexpr std::size_t kReliableColumn = 20;

// Whether `length` is worth a climb: always, unless its columns are long
// enough to show that they are no simple substitutions.
bool WorthClimbing(const PreparedText& text, const LanguageModel& model, int length) {
  if (text.code_index.size() < kReliableColumn * static_cast<std::size_t>(length)) return true;
  const double random = 1.0 / text.alphabet_size;
  const double language = model.CoincidenceIndex();
  return MeanCoincidence(text.code_index, text.alphabet_size, length) >= random + 0.35 * (language - random);
}

}  // namespace

// In mixed case with the capitals read as words, the penalty grows by this
// much per unit of the words' weight. Chosen on help, messages and
// missions: without it keys of 32 and 40 won on texts of 50 capitals
// under a key of 8 (English missions 100 % found before the words, 68 %
// with them); with it 93-99 %.
constexpr double kWordsLengthPenalty = 0.5;

std::int64_t LengthPenalty(const LanguageModel& model, int alphabet_size) {
  return static_cast<std::int64_t>(std::llround(1.0 * std::log(static_cast<double>(alphabet_size)) * model.scale));
}

std::int64_t LengthPenalty(const PreparedText& text, const Scoring& scoring) {
  const std::int64_t penalty = LengthPenalty(scoring.model(), text.alphabet_size);
  if (scoring.CapitalsFor(text) == nullptr || text.capital_words.empty()) return penalty;
  return static_cast<std::int64_t>(
      std::llround((1 + kWordsLengthPenalty * text.capital_words_weight) * static_cast<double>(penalty)));
}

std::vector<int> ShortestPeriod(const std::vector<int>& shifts) {
  const std::size_t n = shifts.size();
  for (std::size_t p = 1; p < n; ++p) {
    if (n % p != 0) continue;
    bool periodic = true;
    for (std::size_t i = p; i < n && periodic; ++i) periodic = shifts[i] == shifts[i - p];
    if (periodic) return std::vector<int>(shifts.begin(), shifts.begin() + static_cast<std::ptrdiff_t>(p));
  }
  return shifts;
}

SearchBreadth TextbookBreadth(std::size_t letters) {
  SearchBreadth breadth;
  breadth.first_restarts = 4;
  breadth.most_first_restarts = 80;
  breadth.longest_finalist = std::max(1, static_cast<int>(static_cast<double>(letters) / kLeastLettersPerKeyCharacter));
  breadth.spares = 8;
  return breadth;
}

RankedFit Ranked(KeyFit fit, std::int64_t per_character) {
  RankedFit ranked;
  ranked.fit = std::move(fit);
  ranked.fit.shifts = ShortestPeriod(ranked.fit.shifts);
  ranked.fit.length = static_cast<int>(ranked.fit.shifts.size());
  ranked.penalised = ranked.fit.cost + per_character * ranked.fit.length;
  return ranked;
}

bool RanksBefore(const RankedFit& a, const RankedFit& b) noexcept {
  return a.penalised != b.penalised ? a.penalised < b.penalised : a.fit.length < b.fit.length;
}

RankedFit SearchLength(const PreparedText& text, const Scoring& scoring, int length, int restarts, Moves moves) {
  KeyClimber climber(text, scoring);
  if (restarts < 0) restarts = FinalistRestarts(ClimbCost(climber, text), 1);
  return Ranked(
      climber.Climb(length, restarts, 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(length), nullptr, moves),
      LengthPenalty(text, scoring));
}

std::vector<RankedFit> SearchKeys(const PreparedText& text, const Scoring& scoring, int max_length,
                                  const SearchControl& control, const SearchBreadth& breadth) {
  Progress progress(control);
  const LanguageModel& model = scoring.model();
  const int longest = std::min<int>(max_length, static_cast<int>(text.slots.size()));
  KeyClimber climber(text, scoring);
  const double climb_cost = ClimbCost(climber, text);
  const int usual_restarts = std::clamp(static_cast<int>(kWindowBudget / 2 / longest / climb_cost), 0, 40);
  const int first_restarts =
      std::clamp(static_cast<int>(breadth.first_restarts * kWindowBudget / 2 / longest / climb_cost), 0,
                 std::max(40, breadth.most_first_restarts));
  const auto may_be_finalist = [&](int length) {
    return breadth.longest_finalist <= 0 || length <= breadth.longest_finalist;
  };
  const std::int64_t penalty = LengthPenalty(text, scoring);

  // A text unlike the language at every length (no key length in range,
  // or no language at all) still gets its best keys: then every length is
  // climbed.
  bool any_worth = false;
  for (int length = 1; length <= longest && !any_worth; ++length) any_worth = WorthClimbing(text, model, length);
  std::vector<RankedFit> fits;
  // The first climbs take about half the time, the finalists the rest.
  for (int length = 1; length <= longest && !StopRequested(control); ++length) {
    progress.Report(0.5 * (length - 1) / longest);
    if (any_worth && !WorthClimbing(text, model, length)) continue;
    RankedFit ranked;
    ranked.fit =
        climber.Climb(length, may_be_finalist(length) ? first_restarts : usual_restarts,
                      0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(length), control.stop, Moves::kQuickChains);
    fits.push_back(std::move(ranked));
  }
  for (RankedFit& r : fits) r = Ranked(std::move(r.fit), penalty);
  std::stable_sort(fits.begin(), fits.end(), RanksBefore);

  // More restarts for the most promising lengths.
  std::vector<std::size_t> chosen;
  for (std::size_t k = 0; k < fits.size() && chosen.size() < 4; ++k) {
    if (may_be_finalist(fits[k].fit.length)) chosen.push_back(k);
  }
  const int finalists = static_cast<int>(chosen.size());
  const int more_restarts = FinalistRestarts(climb_cost, finalists);
  const int spares = std::max(0, breadth.spares);
  std::vector<RankedFit> spare_fits;
  std::vector<KeyFit> runners_up;
  for (int f = 0; f < finalists && !StopRequested(control); ++f) {
    progress.Report(0.5 + 0.5 * f / finalists);
    const std::size_t k = chosen[static_cast<std::size_t>(f)];
    const int length = fits[k].fit.length;
    KeyFit again =
        climber.Climb(length, more_restarts, 0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(length), control.stop,
                      Moves::kChains, {}, spares > 0 ? &runners_up : nullptr, static_cast<std::size_t>(spares));
    if (again.cost < fits[k].fit.cost) fits[k] = Ranked(std::move(again), penalty);
    for (KeyFit& other : runners_up) {
      spare_fits.push_back(Ranked(std::move(other), penalty));
      spare_fits.back().spare = true;
    }
    runners_up.clear();
  }
  for (RankedFit& r : spare_fits) fits.push_back(std::move(r));
  std::stable_sort(fits.begin(), fits.end(), RanksBefore);

  // A multiple of the true length fits as well as the true one and can
  // hold more columns right when the true length's climb missed: the best
  // key's parts of a half or a third of its length start climbs at those
  // lengths, which then often reach the right key.
  if (!fits.empty() && !StopRequested(control)) {
    const std::vector<int> best = fits.front().fit.shifts;
    const int length = static_cast<int>(best.size());
    for (int parts = 2; parts <= 3 && !StopRequested(control); ++parts) {
      if (length % parts != 0) continue;
      const int part = length / parts;
      std::vector<std::vector<int>> starts;
      starts.reserve(static_cast<std::size_t>(parts));
      for (int i = 0; i < parts; ++i) {
        starts.emplace_back(best.begin() + static_cast<std::ptrdiff_t>(i) * part,
                            best.begin() + static_cast<std::ptrdiff_t>(i + 1) * part);
      }
      RankedFit folded = Ranked(climber.Climb(part, 0, 0, control.stop, Moves::kChains, starts), penalty);
      if (RanksBefore(folded, fits.front())) fits.insert(fits.begin(), std::move(folded));
    }
  }
  if (!StopRequested(control)) progress.Report(1.0);
  // One entry per distinct key; a spare met again as the best of its
  // length is none.
  std::vector<RankedFit> distinct;
  for (RankedFit& r : fits) {
    auto seen = std::find_if(distinct.begin(), distinct.end(),
                             [&](const RankedFit& d) { return d.fit.shifts == r.fit.shifts; });
    if (seen == distinct.end()) {
      distinct.push_back(std::move(r));
    } else if (!r.spare) {
      seen->spare = false;
    }
  }
  return distinct;
}

}  // namespace tessaplex::analysis::internal
