// SPDX-License-Identifier: GPL-3.0-or-later
// Analyse: the steps, the searches and the result, and the helpers that
// let a user try a key of their own.
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "analysis/analysis.h"
#include "analysis/capital_words.h"
#include "analysis/confidence.h"
#include "analysis/judgement.h"
#include "analysis/key_search.h"
#include "analysis/language_model.h"
#include "analysis/letter_words.h"
#include "analysis/parallel_scan.h"
#include "analysis/prepared_text.h"
#include "analysis/scoring.h"
#include "analysis/searches.h"
#include "analysis/stop.h"
#include "analysis/word_keys.h"
#include "engine/messages.h"
#include "engine/random.h"
#include "engine/text_lines.h"
#include "engine/vigenere.h"

namespace tessaplex::analysis {
namespace {

using namespace internal;

// Below this many enciphered characters no key length can be told apart.
constexpr std::size_t kFewestEnciphered = 12;
AlphabetPair PairOf(AlphabetMode mode, std::int32_t start_number) {
  Generator generator;
  return PairForMode(mode, generator, start_number);
}

void CheckEnough(std::size_t enciphered) {
  if (enciphered == 0) throw InputError(messages::Windows1252Of(messages::kNoAlphabetCharacter));
  if (enciphered < kFewestEnciphered) {
    throw InputError(messages::Windows1252Of(messages::kTooFewAlphabetCharacters, std::to_string(enciphered),
                                             std::to_string(kFewestEnciphered)));
  }
}

void CheckOptions(const AnalysisOptions& options) {
  if (options.max_length < 1 || options.max_length > kMostKeyLength) throw std::invalid_argument("Analyse: max_length");
  if (options.key_length && (*options.key_length < 1 || *options.key_length > kMostKeyLength)) {
    throw std::invalid_argument("Analyse: key_length");
  }
  const bool random = IsRandomMode(options.mode);
  if (!random && (options.start_number || options.unknown_start)) {
    throw std::invalid_argument("Analyse: start numbers belong to the random modes");
  }
  if (options.key_source == KeySource::kGeneratedKey && options.unknown_start) {
    throw std::invalid_argument("Analyse: a generated key needs a known pair");
  }
  if (options.generator_states == GeneratorStates::kAfterStart && options.key_source == KeySource::kGeneratedKey &&
      !options.start_number) {
    throw std::invalid_argument("Analyse: kAfterStart needs the start number");
  }
}

std::string KeyOf(const std::vector<int>& shifts, const AlphabetPair& pair) {
  std::string key;
  for (int s : shifts) key.push_back(pair.code[static_cast<std::size_t>(s)]);
  return key;
}

// A key's score: nats per scored symbol of its plain text under the
// alphabet's model alone, whatever else the search rated it by (the
// reading of extended text, the capitals model of mixed case).
class KeyScore {
 public:
  KeyScore(const PreparedText& prepared, const Scoring& scoring)
      : scoring_(scoring),
        alone_(prepared, Scoring::Alone(scoring.model())),
        firm_(prepared, scoring.reads() ? Scoring::Alone(scoring.model()) : scoring),
        rated_alone_(!scoring.reads() && scoring.CapitalsFor(prepared) == nullptr),
        scored_(alone_.ScoredSymbols()) {}
  [[nodiscard]] double operator()(const RankedFit& fit) {
    return scoring_.model().ScorePerSymbol(rated_alone_ ? fit.fit.cost : alone_.Cost(fit.fit.shifts), scored_);
  }
  // How firmly the key holds its weakest column, in nats: as the search
  // rates the plain text, less the reading of extended text.
  [[nodiscard]] double WeakestColumn(const RankedFit& fit) {
    return scoring_.model().Nats(static_cast<double>(firm_.WeakestColumn(fit.fit.shifts)));
  }

 private:
  const Scoring& scoring_;
  KeyClimber alone_;
  KeyClimber firm_;
  bool rated_alone_;  // the search's costs are the model's alone
  std::size_t scored_;
};

// The textbook form's short texts are ranked by their words at the end
// (RerankByWords): the search looks wider for them.
bool ReadAsWords(SymbolSet set, const PreparedText& prepared) {
  return set == SymbolSet::kLetters && prepared.slots.size() <= kMostShortTextLetters;
}

// Adds the best word keys to the climb's keys: a word the climb found too
// keeps the word's smaller penalty. Best first, one entry per key.
void MergeWordKeys(const PreparedText& prepared, const Scoring& scoring, const AlphabetPair& pair,
                   const AnalysisOptions& options, std::vector<RankedFit>& fits) {
  for (RankedFit& word : SearchWordKeys(prepared, scoring, pair, options.language, options.max_length, 8)) {
    auto same =
        std::find_if(fits.begin(), fits.end(), [&](const RankedFit& f) { return f.fit.shifts == word.fit.shifts; });
    if (same == fits.end()) {
      fits.push_back(std::move(word));
    } else if (word.penalised < same->penalised) {
      same->penalised = word.penalised;
      same->word = true;
    }
  }
  std::stable_sort(fits.begin(), fits.end(), RanksBefore);
}

// A word key is worth as many random key characters as its choice among
// the words costs: its penalty over ln(n) nats, at least one.
std::size_t WordKeyWorth(const LanguageModel& model, int alphabet_size, const RankedFit& fit) {
  const double nats = model.Nats(static_cast<double>(fit.penalised - fit.words - fit.fit.cost));
  return std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(nats / std::log(alphabet_size))));
}

struct KeysFound {
  std::vector<RankedKey> keys;
  AlphabetPair pair;
  bool stopped = false;
  std::vector<std::int32_t> same_pair;  // other start numbers of the same pair
  Doubt doubt = Doubt::kNone;
  std::size_t unicity_letters = 0;
  bool word_key = false;
  double lead_nats = 0;
  double weakest_column_nats = 0;
};

// The climb for a known pair.
KeysFound SearchWithPair(std::string_view text, const AlphabetPair& pair, const AnalysisOptions& options,
                         const SearchControl& control) {
  const SymbolSet set = SymbolSetOf(options.mode, text);
  PreparedText prepared = Prepare(text, pair, set);
  const Scoring scoring = Scoring::ForSearch(options.language, set, prepared.code_index.size());
  if (scoring.CapitalsFor(prepared) != nullptr) WeighCapitalsAsWords(prepared, options.language);
  const LanguageModel& model = scoring.model();
  std::vector<RankedFit> fits =
      options.key_length
          ? std::vector<RankedFit>{SearchLength(prepared, scoring, *options.key_length, -1)}
          : SearchKeys(prepared, scoring, options.max_length, control,
                       ReadAsWords(set, prepared) ? TextbookBreadth(prepared.slots.size()) : SearchBreadth{});
  if (!options.key_length && !StopRequested(control)) MergeWordKeys(prepared, scoring, pair, options, fits);
  // Longer texts give the climb columns long enough to rank the right key
  // first; the split would only cost time there.
  if (ReadAsWords(set, prepared) && !StopRequested(control)) RerankByWords(prepared, scoring, options.language, fits);
  // The spares were there for the words to choose among; unless one was
  // chosen, the list (and the lead the confidence weighs) is as without them.
  if (!fits.empty())
    fits.erase(std::remove_if(fits.begin() + 1, fits.end(), [](const RankedFit& f) { return f.spare; }), fits.end());
  KeysFound found;
  found.pair = pair;
  found.stopped = StopRequested(control);
  KeyScore score_of(prepared, scoring);
  std::vector<double> penalised;
  penalised.reserve(fits.size());
  for (const RankedFit& fit : fits) penalised.push_back(model.Nats(static_cast<double>(fit.penalised)));
  std::vector<double> confidence = TypedKeyConfidences(penalised);
  if (!fits.empty()) {
    // The best key's probability from what the search sees; the rest
    // shared among the others as their fits share it.
    KeyEvidence evidence;
    evidence.score = score_of(fits[0]);
    evidence.lead_nats = fits.size() > 1 ? penalised[1] - penalised[0] : 1e9;
    evidence.letters = prepared.code_index.size();
    evidence.symbols = prepared.fixed.size();
    evidence.key_length =
        fits[0].word ? WordKeyWorth(model, prepared.alphabet_size, fits[0]) : fits[0].fit.shifts.size();
    evidence.key_characters = fits[0].fit.shifts.size();
    evidence.weakest_column_nats = score_of.WeakestColumn(fits[0]);
    const KeyAssessment assessment = AssessKey(evidence, options.language, set);
    found.doubt = assessment.doubt;
    found.lead_nats = evidence.lead_nats;
    found.weakest_column_nats = evidence.weakest_column_nats;
    found.unicity_letters =
        static_cast<std::size_t>(std::ceil(kUnicityPerKeyCharacter * static_cast<double>(evidence.key_length)));
    found.word_key = fits[0].word;
    // Summed rather than 1 - confidence[0], which rounding can make
    // smaller than one of its parts.
    double others = 0;
    for (std::size_t i = 1; i < confidence.size(); ++i) others += confidence[i];
    for (std::size_t i = 1; i < confidence.size(); ++i) {
      // The rest of the probability, shared as the fits share it, but no
      // worse key is likelier than the best: the search ranks it first
      // (and when it reads like no language, the worse ones read no
      // better), so that the list is in the order of its confidences and
      // those of one text add up to at most 1.
      const double share = others > 0 ? (1 - assessment.probability) * confidence[i] / others : 0;
      confidence[i] = std::clamp(std::min(share, assessment.probability), 0.0, 1.0);
    }
    confidence[0] = assessment.probability;
  }
  for (std::size_t i = 0; i < fits.size() && static_cast<int>(i) < options.ranked_keys; ++i) {
    RankedKey key;
    key.key = KeyOf(fits[i].fit.shifts, pair);
    key.score = score_of(fits[i]);
    key.confidence = confidence[i];
    found.keys.push_back(std::move(key));
  }
  return found;
}

// The key length for a start number search: the shortest whose columns
// coincide nearly as much as the best length's (its multiples do as well).
// Columns of a few characters coincide by chance, so only lengths that
// leave at least 6 characters to a column count, when there are such.
int LikelyLength(const FriedmanTable& friedman, std::size_t enciphered) {
  constexpr std::size_t kColumnCharacters = 6;
  auto counts = [&](const LengthCoincidence& l) {
    return enciphered >= kColumnCharacters * static_cast<std::size_t>(l.length) || l.length == 1;
  };
  double best = friedman.random_index;
  for (const LengthCoincidence& l : friedman.lengths) {
    if (counts(l)) best = std::max(best, l.mean_index);
  }
  const double enough = friedman.random_index + 0.8 * (best - friedman.random_index);
  for (const LengthCoincidence& l : friedman.lengths) {
    if (counts(l) && l.mean_index >= enough) return l.length;
  }
  return 1;
}

// The share of the progress that the start number scan takes, then the
// climbs of its short list; the key search through the best pair reports
// the rest, so that the progress never goes back.
constexpr double kScanShare = 0.85;
constexpr double kClimbsShare = 0.9;

// `control` with its progress mapped into from..to.
SearchControl ProgressPart(const SearchControl& control, double from, double to) {
  SearchControl part;
  part.stop = control.stop;
  if (control.progress) {
    part.progress = [&control, from, to](double fraction) {
      control.progress(fraction >= 1.0 ? to : from + (to - from) * fraction);
    };
  }
  return part;
}

KeysFound SearchUnknownStart(std::string_view text, const AnalysisOptions& options, const SearchControl& control,
                             const FriedmanTable& friedman, std::size_t enciphered) {
  bool stopped = false;
  const int length = options.key_length.value_or(LikelyLength(friedman, enciphered));
  const std::vector<StartCandidate> starts =
      SearchStartNumbers(text, options.mode, options.language, length, *options.unknown_start,
                         StartShortList(enciphered, ScanRangeOf(*options.unknown_start).count), 0,
                         ProgressPart(control, 0.0, kScanShare), &stopped);
  KeysFound found;
  found.stopped = stopped || StopRequested(control);
  // A stop ends the search here: the short list and the full search that
  // follow would take seconds.
  if (found.stopped) return found;
  // One quick climb at the likely length for each short-listed pair, then
  // the whole search through the best of them.
  const SymbolSet set = SymbolSetOf(options.mode, text);
  const Scoring scoring = Scoring::ForSearch(options.language, set, enciphered);
  std::optional<std::int32_t> best_start;
  std::int64_t best_cost = std::numeric_limits<std::int64_t>::max();
  const SearchControl climbs = ProgressPart(control, kScanShare, kClimbsShare);
  // The capitals' costs as words depend on the text's small letters
  // alone, the same under every pair: weighed once.
  PreparedText weighed;
  bool words_weighed = false;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const StartCandidate& start = starts[i];
    if (StopRequested(control)) {
      found.stopped = true;
      return found;
    }
    if (climbs.progress && i % 16 == 0) climbs.progress(static_cast<double>(i) / static_cast<double>(starts.size()));
    PreparedText prepared = Prepare(text, PairOf(options.mode, start.start_number), set);
    if (scoring.CapitalsFor(prepared) != nullptr) {
      if (!words_weighed) {
        weighed = prepared;
        WeighCapitalsAsWords(weighed, options.language);
        words_weighed = true;
      }
      prepared.capital_words = weighed.capital_words;
      prepared.capital_words_weight = weighed.capital_words_weight;
    }
    const RankedFit fit = SearchLength(prepared, scoring, length, 2, Moves::kColumns);
    if (fit.penalised < best_cost) {
      best_cost = fit.penalised;
      best_start = start.start_number;
    }
  }
  if (!best_start) return found;
  AnalysisOptions known = options;
  known.start_number = best_start;
  const AlphabetPair pair = PairOf(options.mode, *best_start);
  found = SearchWithPair(text, pair, known, ProgressPart(control, kClimbsShare, 1.0));
  for (RankedKey& key : found.keys) key.start_number = best_start;
  for (const StartCandidate& start : starts) {
    if (start.start_number != *best_start && PairOf(options.mode, start.start_number) == pair) {
      found.same_pair.push_back(start.start_number);
    }
  }
  return found;
}

KeysFound SearchGenerated(std::string_view text, const AlphabetPair& pair, const AnalysisOptions& options,
                          const SearchControl& control) {
  bool stopped = false;
  const std::vector<GeneratedKeyCandidate> found = SearchGeneratedKey(
      text, pair, options.mode, options.language, options.generator_states, options.start_number, 0, control, &stopped);
  KeysFound keys;
  keys.pair = pair;
  keys.stopped = stopped;
  std::vector<double> scores;
  scores.reserve(found.size());
  for (const GeneratedKeyCandidate& candidate : found) scores.push_back(candidate.score);
  const std::vector<double> confidence = GeneratedKeyConfidences(scores);
  for (std::size_t i = 0; i < found.size() && static_cast<int>(i) < options.ranked_keys; ++i) {
    Generator generator(found[i].state);
    RankedKey key;
    key.key = RandomKey(generator, pair.plain, static_cast<std::int64_t>(found[i].length));
    key.score = found[i].score;
    key.generator_state = found[i].state;
    if (options.start_number) key.start_number = options.start_number;
    key.confidence = confidence[i];
    keys.keys.push_back(std::move(key));
  }
  return keys;
}

}  // namespace

std::string_view ModeName(AlphabetMode mode) noexcept {
  switch (mode) {
    case AlphabetMode::kStandardNormal:
      return "Standard normal";
    case AlphabetMode::kStandardRandom:
      return "Standard zufällig";
    case AlphabetMode::kExtendedNormal:
      return "Erweitert normal";
    case AlphabetMode::kExtendedRandom:
      return "Erweitert zufällig";
  }
  return {};
}

std::string_view ModeOptionName(AlphabetMode mode) noexcept {
  switch (mode) {
    case AlphabetMode::kStandardNormal:
      return "standard";
    case AlphabetMode::kStandardRandom:
      return "standard-random";
    case AlphabetMode::kExtendedNormal:
      return "extended";
    case AlphabetMode::kExtendedRandom:
      return "extended-random";
  }
  return {};
}

std::string_view AnalysedPart(std::string_view text) noexcept { return text.substr(0, kAnalysedCharacters); }

AnalysisResult Analyse(std::string_view whole_text, const AnalysisOptions& options, const SearchControl& control) {
  return Analyse(whole_text, UnreadRest{}, options, control);
}

AnalysisResult Analyse(std::string_view held_text, const UnreadRest& unread, const AnalysisOptions& options,
                       const SearchControl& control) {
  CheckOptions(options);
  const std::string_view text = AnalysedPart(held_text);
  const bool random = IsRandomMode(options.mode);
  const bool pair_unknown = random && !options.start_number && !options.unknown_start;

  AnalysisResult result;
  result.total_characters = held_text.size() + unread.characters;
  result.analysed_characters = text.size();
  // Friedman and Kasiski do not depend on the pair: under any pair a
  // column is a simple substitution, so its coincidences stay the same.
  const AlphabetPair pair = PairOf(options.mode, options.start_number.value_or(0));
  result.enciphered = CountEnciphered(text, pair);
  CheckEnough(result.enciphered);
  result.total_enciphered =
      result.enciphered + unread.enciphered +
      (text.size() == held_text.size() ? 0 : CountEnciphered(held_text.substr(text.size()), pair));
  result.friedman = Friedman(text, pair, options.language, options.max_length);
  result.kasiski = Kasiski(text, pair, options.max_length);
  if (pair_unknown) {
    Judge(result, options);
    return result;
  }

  KeysFound found;
  if (options.key_source == KeySource::kGeneratedKey) {
    found = SearchGenerated(text, pair, options, control);
  } else if (random && options.unknown_start) {
    found = SearchUnknownStart(text, options, control, result.friedman, result.enciphered);
  } else {
    found = SearchWithPair(text, pair, options, control);
  }
  result.stopped = found.stopped;
  result.keys = std::move(found.keys);
  result.same_pair_start_numbers = std::move(found.same_pair);
  result.doubt = found.doubt;
  result.unicity_letters = found.unicity_letters;
  result.word_key = found.word_key;
  result.lead_nats = found.lead_nats;
  result.weakest_column_nats = found.weakest_column_nats;
  result.pair = found.pair.plain.empty() ? pair : found.pair;
  if (!result.keys.empty()) {
    const RankedKey& best = result.keys.front();
    result.chosen_length = options.key_length && options.key_source == KeySource::kAnyKey
                               ? *options.key_length
                               : static_cast<int>(best.key.size());
    result.columns = Columns(text, result.pair, options.language, std::min(result.chosen_length, kMostKeyLength));
    result.plain_text = Decipher(text, result.pair, best.key);
  }
  Judge(result, options);
  return result;
}

std::string Decipher(std::string_view text, const AlphabetPair& pair, std::string_view key) {
  Transformer transformer(pair, key, Direction::kDecrypt);
  std::string out;
  transformer.Append(text, out);
  return out;
}

double ScorePlainText(std::string_view plain_text, AlphabetMode mode, Language language) {
  const SymbolSet set = SymbolSetOf(mode, plain_text);
  const LanguageModel& model = Model(language, set);
  // Every character is fixed: an empty pair enciphers nothing.
  const PreparedText prepared = Prepare(plain_text, AlphabetPair{}, set);
  KeyClimber climber(prepared, Scoring::Alone(model));
  return model.ScorePerSymbol(climber.Cost({}), climber.ScoredSymbols());
}

CodeText ReadCodeText(std::string_view field_text, AlphabetMode mode, std::optional<std::int32_t> typed_start_number) {
  CodeText code;
  code.text = field_text;
  code.start_number = typed_start_number;
  // Only "Standard zufällig" writes the start number under the cipher text.
  if (mode != AlphabetMode::kStandardRandom) return code;
  std::string_view body = field_text;
  if (body.ends_with(kLineBreak)) body.remove_suffix(kLineBreak.size());
  const std::size_t brk = body.rfind(kLineBreak);
  const std::size_t line_start = brk == std::string_view::npos ? 0 : brk + kLineBreak.size();
  std::int32_t number = 0;
  try {
    number = ParseInteger(body.substr(line_start));
  } catch (const NotAnInteger&) {
    return code;
  }
  code.text = field_text.substr(0, line_start);
  code.had_start_number_line = true;
  if (!typed_start_number) {
    code.start_number = number;
    code.from_last_line = true;
  }
  return code;
}

}  // namespace tessaplex::analysis
