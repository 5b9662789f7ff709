// SPDX-License-Identifier: GPL-3.0-or-later
// The searches on fixed pieces of held-out text in every mode, the start
// number and generator searches on small ranges, progress, stop and the
// refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/capital_words.h"
#include "analysis/key_climber.h"
#include "analysis/key_search.h"
#include "analysis/language_model.h"
#include "analysis/letter_words.h"
#include "analysis/pair_sweep.h"
#include "analysis/prepared_text.h"
#include "analysis/scoring.h"
#include "analysis/searches.h"
#include "analysis/word_keys.h"
#include "analysis_test_text.h"
#include "engine/messages.h"
#include "engine/random.h"
#include "engine/vigenere.h"

namespace tessaplex::analysis {
namespace {

using internal::JumpState;
using testing::HeldOut;
using testing::Piece;
using testing::Upper;

std::string Encrypt(const std::string& plain, const AlphabetPair& pair, std::string_view key) {
  std::string out;
  Transformer(pair, key, Direction::kEncrypt).Append(plain, out);
  return out;
}

AlphabetPair PairOf(AlphabetMode mode, std::int32_t number) {
  Generator generator;
  return RandomPair(generator, BaseSet(mode), number);
}

struct SearchCase {
  const char* why;
  const char* file;
  Language language;
  AlphabetMode mode;
  std::optional<std::int32_t> start_number;
  bool upper;
  std::size_t from, letters;
  const char* key;
};

TEST(KeySearchTest, FindsTheKeyOfHeldOutTextInEveryMode) {
  const SearchCase cases[] = {
      {"German capitals, short text", "de_heldout.txt", Language::kGerman, AlphabetMode::kStandardNormal, std::nullopt,
       true, 3000, 80, "WOLKE"},
      {"German capitals, key of 20", "de_heldout.txt", Language::kGerman, AlphabetMode::kStandardNormal, std::nullopt,
       true, 20000, 200, "ZWANZIGBUCHSTABENLAN"},
      {"English capitals", "en_heldout.txt", Language::kEnglish, AlphabetMode::kStandardNormal, std::nullopt, true,
       5000, 150, "LIBRARY"},
      {"mixed case: small letters are known plain text", "de_heldout.txt", Language::kGerman,
       AlphabetMode::kStandardNormal, std::nullopt, false, 9000, 60, "FENSTERBANK"},
      {"extended alphabet", "de_heldout.txt", Language::kGerman, AlphabetMode::kExtendedNormal, std::nullopt, false,
       40000, 120,
       "Bl\xFC"
       "te 7!"},
      {"shuffled pair of a known start number", "de_heldout.txt", Language::kGerman, AlphabetMode::kStandardRandom,
       -815, true, 60000, 150, "GEHEIM"},
      {"shuffled extended pair", "en_heldout.txt", Language::kEnglish, AlphabetMode::kExtendedRandom, 4711, false,
       30000, 150, "key#9"},
  };
  for (const SearchCase& c : cases) {
    const AlphabetPair pair = IsRandomMode(c.mode)                      ? PairOf(c.mode, *c.start_number)
                              : c.mode == AlphabetMode::kStandardNormal ? StandardPair()
                                                                        : ExtendedPair();
    std::string plain = HeldOut(c.file);
    if (c.upper) plain = Upper(plain);
    plain = Piece(plain, c.from, c.letters, pair.plain);
    const std::string cipher = Encrypt(plain, pair, c.key);

    AnalysisOptions options;
    options.mode = c.mode;
    options.language = c.language;
    options.start_number = c.start_number;
    const AnalysisResult result = Analyse(cipher, options);
    ASSERT_FALSE(result.keys.empty()) << c.why;
    EXPECT_EQ(result.keys[0].key, c.key) << c.why;
    EXPECT_EQ(result.plain_text, plain) << c.why;
    EXPECT_EQ(result.chosen_length, static_cast<int>(std::string_view(c.key).size())) << c.why;
    EXPECT_GT(result.keys[0].confidence, 0.5) << c.why;
    EXPECT_EQ(result.enciphered, c.letters) << c.why;
  }
}

TEST(KeySearchTest, FindsALongKeyOfAShortExtendedText) {
  // 102 characters under a key of 30 leave 3 or 4 characters to a key
  // column. A wrong word there ("warern" for "warmen", "Könne" for
  // "Sonne") takes two or three neighbouring columns to put right at
  // once: one column at a time, every step reads worse first.
  const std::string plain =
      "Die Katze meiner Nachbarin schl\xE4"
      "ft am liebsten auf dem warmen Dach der Garage, wenn die Sonne scheint.";
  const std::string key = "}MF'P88Qxw\xF6%f3DXHFS^\xD6:MEkFQGb ";
  ASSERT_EQ(key.size(), 30u);
  const AlphabetPair pair = ExtendedPair();
  AnalysisOptions options;
  options.mode = AlphabetMode::kExtendedNormal;
  options.language = Language::kGerman;
  const AnalysisResult result = Analyse(Encrypt(plain, pair, key), options);
  ASSERT_FALSE(result.keys.empty());
  EXPECT_EQ(result.keys[0].key, key);
  EXPECT_EQ(result.plain_text, plain);
}

// 100 characters of German under a random key of 30. Alone, the extended
// model (3 characters of context) rates "Dateinfad ... d\xFCr ...
// Tastarureingabe" above the true plain text; read as words by the
// standard model as well, the true plain text wins.
constexpr std::size_t kMisreadFrom = 35902;
constexpr std::size_t kMisreadLetters = 100;
constexpr const char* kMisreadKey = "9c(lQki+&qQ\xDF+6brp!JPgTI0AutdOc";
constexpr const char* kMisreadPlain =
    "diger Dateinfad eingetragen ist. Um z.B. d\xFCr eine nicht-englische Tastarureingabe unter Verwendung e";

std::int64_t PlainCost(const std::string& plain, const internal::Scoring& scoring) {
  const internal::PreparedText prepared = internal::Prepare(plain, AlphabetPair{}, internal::SymbolSet::kExtended);
  return internal::KeyClimber(prepared, scoring).Cost({});
}

TEST(ExtendedScoringTest, TheSearchPrefersThePlainTextThatReadsAsWords) {
  const AlphabetPair pair = ExtendedPair();
  const std::string plain = Piece(HeldOut("de_heldout.txt"), kMisreadFrom, kMisreadLetters, pair.plain);
  const std::string misread = kMisreadPlain;
  ASSERT_EQ(misread.size(), plain.size());
  const internal::Scoring alone =
      internal::Scoring::Alone(internal::Model(Language::kGerman, internal::SymbolSet::kExtended));
  const internal::Scoring search =
      internal::Scoring::ForSearch(Language::kGerman, internal::SymbolSet::kExtended, kMisreadLetters);
  // The fault the reading is there for: the extended model alone prefers
  // the misread text.
  EXPECT_LT(PlainCost(misread, alone), PlainCost(plain, alone));
  EXPECT_LT(PlainCost(plain, search), PlainCost(misread, search));

  AnalysisOptions options;
  options.mode = AlphabetMode::kExtendedNormal;
  options.language = Language::kGerman;
  const AnalysisResult result = Analyse(Encrypt(plain, pair, kMisreadKey), options);
  ASSERT_FALSE(result.keys.empty());
  EXPECT_EQ(result.keys[0].key, kMisreadKey);
  EXPECT_EQ(result.plain_text, plain);
  // The reported score stays the extended model's alone.
  EXPECT_DOUBLE_EQ(result.keys[0].score, ScorePlainText(plain, AlphabetMode::kExtendedNormal, Language::kGerman));
}

TEST(ExtendedScoringTest, RunsOfNonLettersGainNothingFromTheReading) {
  // Deciphered text can hold runs of blanks, digits and punctuation, which
  // the standard model never saw in a row. Read as words, such a run must
  // not come out cheaper than letters: else a wrong key that deciphers
  // to punctuation wins.
  const internal::Scoring search =
      internal::Scoring::ForSearch(Language::kGerman, internal::SymbolSet::kExtended, internal::kMostShortTextLetters);
  const internal::Scoring alone =
      internal::Scoring::Alone(internal::Model(Language::kGerman, internal::SymbolSet::kExtended));
  const std::string word = "Er sagte: das ist gut.";
  const std::string marks = "Er sagte: ..., !?, ;..";
  ASSERT_EQ(word.size(), marks.size());
  const std::int64_t reading_word = PlainCost(word, search) - PlainCost(word, alone);
  const std::int64_t reading_marks = PlainCost(marks, search) - PlainCost(marks, alone);
  EXPECT_GT(reading_marks, reading_word);
}

TEST(KeyClimberTest, TheWeakestColumnIsWhatItsCheapestOtherShiftCostsMore) {
  // German mixed case under a key of 8: the right key holds each column
  // firmly; with one column moved, that column would rather go back. So
  // it is by the standard model alone and by the search's scoring, which
  // rates the windows ending in a capital by the capitals model and adds
  // each capital's cost as its word's first letter.
  const AlphabetPair pair = StandardPair();
  const std::string plain = Piece(HeldOut("de_heldout.txt"), 9000, 60, pair.plain);
  const std::string key = "FENSTERB";
  internal::PreparedText prepared = internal::Prepare(Encrypt(plain, pair, key), pair, internal::SymbolSet::kStandard);
  internal::WeighCapitalsAsWords(prepared, Language::kGerman);
  const internal::Scoring alone =
      internal::Scoring::Alone(internal::Model(Language::kGerman, internal::SymbolSet::kStandard));
  const internal::Scoring search =
      internal::Scoring::ForSearch(Language::kGerman, internal::SymbolSet::kStandard, prepared.slots.size());
  ASSERT_NE(search.CapitalsFor(prepared), nullptr);
  for (const internal::Scoring* scoring : {&alone, &search}) {
    SCOPED_TRACE(scoring == &alone ? "the standard model alone" : "the search's scoring");
    internal::KeyClimber climber(prepared, *scoring);
    std::vector<int> right;
    for (char c : key) right.push_back(c - 'A');
    std::vector<int> one_wrong = right;
    one_wrong[3] = (one_wrong[3] + 7) % 26;
    // By its definition: every other shift of every column, through whole costs.
    auto weakest_by_cost = [&](const std::vector<int>& shifts) {
      const std::int64_t own = climber.Cost(shifts);
      std::int64_t weakest = std::numeric_limits<std::int64_t>::max();
      for (std::size_t j = 0; j < shifts.size(); ++j) {
        for (int s = 0; s < 26; ++s) {
          if (s == shifts[j]) continue;
          std::vector<int> other = shifts;
          other[j] = s;
          weakest = std::min(weakest, climber.Cost(other) - own);
        }
      }
      return weakest;
    };
    const struct {
      const char* why;
      std::vector<int> shifts;
      bool firm;
    } cases[] = {{"the right key", right, true}, {"one column moved", one_wrong, false}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.why);
      const std::int64_t weakest = climber.WeakestColumn(c.shifts);
      EXPECT_EQ(weakest, weakest_by_cost(c.shifts));
      EXPECT_EQ(weakest > 0, c.firm);
    }
    if (scoring != &search) continue;
    // The analysis reports it for its best key as its search rates it, in nats.
    AnalysisOptions options;
    options.language = Language::kGerman;
    const AnalysisResult result = Analyse(Encrypt(plain, pair, key), options);
    ASSERT_FALSE(result.keys.empty());
    ASSERT_EQ(result.keys[0].key, key);
    EXPECT_NEAR(result.weakest_column_nats, scoring->model().Nats(static_cast<double>(climber.WeakestColumn(right))),
                1e-9);
  }
}

TEST(ScoringTest, TheCapitalsModelRatesTheCapitalsOfMixedCaseOnly) {
  // Only in mixed case is an enciphered letter a capital among small
  // letters; in a text of capitals every letter is enciphered, and the
  // extended alphabet and the textbook form have models of their own.
  const AlphabetPair pair = StandardPair();
  const std::string mixed = Piece(HeldOut("de_heldout.txt"), 9000, 60, pair.plain);
  const std::string capitals = Upper(mixed);
  const struct {
    const char* why;
    std::string text;
    internal::SymbolSet set;
    bool capitals_model;
  } cases[] = {
      {"mixed case", mixed, internal::SymbolSet::kStandard, true},
      {"capitals", capitals, internal::SymbolSet::kStandard, false},
      {"extended alphabet", mixed, internal::SymbolSet::kExtended, false},
      {"textbook form", capitals, internal::SymbolSet::kLetters, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const AlphabetPair& p = c.set == internal::SymbolSet::kExtended ? ExtendedPair() : pair;
    const internal::PreparedText prepared = internal::Prepare(Encrypt(c.text, p, "FENSTERB"), p, c.set);
    const internal::Scoring scoring = internal::Scoring::ForSearch(Language::kGerman, c.set, prepared.slots.size());
    EXPECT_EQ(scoring.CapitalsFor(prepared) != nullptr, c.capitals_model);
  }
  // In mixed case a window ending in a capital costs what the capitals
  // model says, every other window what the standard model says.
  const internal::PreparedText prepared = internal::Prepare(mixed, AlphabetPair{}, internal::SymbolSet::kStandard);
  const internal::PreparedText enciphered =
      internal::Prepare(Encrypt(mixed, pair, "A"), pair, internal::SymbolSet::kStandard);
  const internal::Scoring scoring =
      internal::Scoring::ForSearch(Language::kGerman, internal::SymbolSet::kStandard, enciphered.slots.size());
  const internal::LanguageModel& standard = internal::Model(Language::kGerman, internal::SymbolSet::kStandard);
  const internal::LanguageModel& capital = internal::CapitalsModel(Language::kGerman);
  std::int64_t by_hand = 0;
  for (std::size_t e = 3; e < prepared.fixed.size(); ++e) {
    by_hand +=
        (enciphered.fixed[e] == internal::kEnciphered ? capital : standard).WindowCost<4>(&prepared.fixed[e - 3]);
  }
  internal::KeyClimber climber(enciphered, scoring);
  EXPECT_EQ(climber.Cost({0}), by_hand);
  // A climb that settles by chain moves (three capitals to a column of a
  // key of 20) weighs those windows alike: the cost it reports is its key's.
  const std::string short_mixed = Piece(HeldOut("de_heldout.txt"), 12000, 60, pair.plain);
  const internal::PreparedText chained =
      internal::Prepare(Encrypt(short_mixed, pair, "ZWANZIGBUCHSTABENLAN"), pair, internal::SymbolSet::kStandard);
  internal::KeyClimber chain_climber(
      chained, internal::Scoring::ForSearch(Language::kGerman, internal::SymbolSet::kStandard, chained.slots.size()));
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    const internal::KeyFit fit = chain_climber.Climb(20, 2, seed, nullptr, internal::Moves::kChains);
    EXPECT_EQ(fit.cost, chain_climber.Cost(fit.shifts)) << seed;
  }
  // And so with the capitals' costs as words, which the chain moves weigh
  // as windows of one symbol: each capital adds its letter's cost.
  internal::PreparedText worded = chained;
  internal::WeighCapitalsAsWords(worded, Language::kGerman);
  internal::KeyClimber worded_climber(
      worded, internal::Scoring::ForSearch(Language::kGerman, internal::SymbolSet::kStandard, worded.slots.size()));
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    const internal::KeyFit fit = worded_climber.Climb(20, 2, seed, nullptr, internal::Moves::kChains);
    EXPECT_EQ(fit.cost, worded_climber.Cost(fit.shifts)) << seed;
    std::int64_t words = 0;
    for (std::size_t i = 0; i < worded.slots.size(); ++i) {
      const int shift = fit.shifts[i % fit.shifts.size()];
      words += worded.capital_words[i * 27 + worded.plain_symbol[(worded.code_index[i] - shift + 26) % 26]];
    }
    EXPECT_EQ(worded_climber.Cost(fit.shifts), chain_climber.Cost(fit.shifts) + words) << seed;
  }
}

TEST(CapitalWordsTest, TheRestOfItsWordDecidesACapitalOfMixedCase) {
  // In mixed case only the capitals are enciphered. The capitals model
  // and the standard model's windows see three symbols on either side of
  // a capital: "Sinder", "Damilie", "Letter" read as well there as
  // "Kinder", "Familie", "Wetter". The words that end so decide it. Each
  // capital is tried under every letter, the others kept right.
  const AlphabetPair pair = StandardPair();
  const struct {
    const char* text;
    std::size_t capital;  // which capital of the text
    char right, without_words;
  } cases[] = {
      {"Die Kinder gehen morgen in die Schule und lernen dort Lesen und Schreiben.", 1, 'K', 'S'},
      {"Die Kinder gehen morgen in die Schule und lernen dort Lesen und Schreiben.", 3, 'L', 'G'},
      {"Am Abend sitzt die Familie am Tisch und isst Brot mit Butter und Wurst.", 2, 'F', 'D'},
      {"Am Abend sitzt die Familie am Tisch und isst Brot mit Butter und Wurst.", 4, 'B', 'P'},
      {"Das Wetter ist gut, wir fahren mit dem Fahrrad an den See.", 1, 'W', 'L'},
      {"Sein Vater arbeitet als Lehrer an einer Schule in der Stadt.", 1, 'V', 'D'},
      {"Sein Vater arbeitet als Lehrer an einer Schule in der Stadt.", 2, 'L', 'M'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.right);
    const std::string cipher = Encrypt(c.text, pair, "KLEEBLATT");
    internal::PreparedText prepared = internal::Prepare(cipher, pair, internal::SymbolSet::kStandard);
    const internal::Scoring scoring =
        internal::Scoring::ForSearch(Language::kGerman, internal::SymbolSet::kStandard, prepared.slots.size());
    ASSERT_NE(scoring.CapitalsFor(prepared), nullptr);
    const internal::PreparedText without = prepared;
    internal::WeighCapitalsAsWords(prepared, Language::kGerman);
    ASSERT_EQ(prepared.capital_words.size(), prepared.slots.size() * 27);
    // One shift per character: the key as long as the text.
    std::vector<int> shifts;
    for (std::size_t i = 0; i < prepared.slots.size(); ++i)
      shifts.push_back(std::string_view("KLEEBLATT")[i % 9] - 'A');
    const auto cheapest = [&](const internal::PreparedText& text) {
      internal::KeyClimber climber(text, scoring);
      std::vector<int> trial = shifts;
      char best = 0;
      std::int64_t least = std::numeric_limits<std::int64_t>::max();
      for (int letter = 0; letter < 26; ++letter) {
        trial[c.capital] = (text.code_index[c.capital] - letter + 26) % 26;
        if (const std::int64_t cost = climber.Cost(trial); cost < least) {
          least = cost;
          best = static_cast<char>('A' + letter);
        }
      }
      return best;
    };
    EXPECT_EQ(cheapest(prepared), c.right);
    EXPECT_EQ(cheapest(without), c.without_words);
  }
}

TEST(KeyClimberTest, AClimbAlsoStartsFromTheKeysItIsGiven) {
  // 36 letters of English capitals under a key of 12: three letters to a
  // column, too few for the frequency start alone to reach the key without
  // restarts. Given the right key as a start, the climb keeps it; a start
  // of another length is no start.
  const AlphabetPair pair = StandardPair();
  const std::string plain = Piece(Upper(HeldOut("en_heldout.txt")), 7000, 36, pair.plain);
  const std::string key = "QUIETHARBOUR";
  const internal::PreparedText prepared =
      internal::Prepare(Encrypt(plain, pair, key), pair, internal::SymbolSet::kStandard);
  const internal::Scoring scoring =
      internal::Scoring::Alone(internal::Model(Language::kEnglish, internal::SymbolSet::kStandard));
  internal::KeyClimber climber(prepared, scoring);
  std::vector<int> right;
  for (char c : key) right.push_back(c - 'A');
  std::vector<int> longer = right;
  longer.push_back(0);
  const internal::KeyFit alone = climber.Climb(12, 0, 1);
  ASSERT_NE(alone.shifts, right) << "the text no longer needs a start";
  const struct {
    const char* why;
    std::vector<std::vector<int>> starts;
    std::vector<int> found;
  } cases[] = {
      {"the right key as a start", {longer, right}, right},
      {"only a start of another length", {longer}, alone.shifts},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const internal::KeyFit fit = climber.Climb(12, 0, 1, nullptr, internal::Moves::kColumns, c.starts);
    EXPECT_EQ(fit.shifts, c.found);
    EXPECT_EQ(fit.cost, climber.Cost(c.found));
  }
}

TEST(KeyClimberTest, TheRunnersUpAreTheOtherKeysItsClimbsEndedAt) {
  // 36 letters under a key of 12: the restarts end at many keys. Asking
  // for the runners-up changes nothing in the climb; each is a key a climb
  // ended at (no single column would rather take another shift), none is
  // the key returned (also after the chain moves), and they come cheapest
  // first, each at most once.
  const AlphabetPair pair = StandardPair();
  const std::string plain = Piece(Upper(HeldOut("en_heldout.txt")), 7000, 36, pair.plain);
  const internal::PreparedText prepared =
      internal::Prepare(Encrypt(plain, pair, "QUIETHARBOUR"), pair, internal::SymbolSet::kLetters);
  const internal::Scoring scoring =
      internal::Scoring::ForSearch(Language::kEnglish, internal::SymbolSet::kLetters, prepared.slots.size());
  internal::KeyClimber climber(prepared, scoring);
  const internal::KeyFit alone = climber.Climb(12, 30, 5, nullptr, internal::Moves::kChains);
  std::vector<internal::KeyFit> runners_up;
  const internal::KeyFit fit = climber.Climb(12, 30, 5, nullptr, internal::Moves::kChains, {}, &runners_up, 6);
  EXPECT_EQ(fit.shifts, alone.shifts);
  EXPECT_EQ(fit.cost, alone.cost);
  ASSERT_GE(runners_up.size(), 2u) << "the restarts no longer end at several keys";
  EXPECT_LE(runners_up.size(), 6u);
  for (std::size_t k = 0; k < runners_up.size(); ++k) {
    SCOPED_TRACE(k);
    const internal::KeyFit& r = runners_up[k];
    EXPECT_NE(r.shifts, fit.shifts);
    EXPECT_EQ(r.length, 12);
    EXPECT_EQ(r.cost, climber.Cost(r.shifts));
    EXPECT_GE(r.cost, fit.cost);
    if (k > 0) {
      EXPECT_GE(r.cost, runners_up[k - 1].cost);
    }
    for (std::size_t i = 0; i < k; ++i) EXPECT_NE(r.shifts, runners_up[i].shifts);
    std::vector<int> other = r.shifts;
    for (std::size_t j = 0; j < other.size(); ++j) {
      for (int s = 0; s < prepared.alphabet_size; ++s) {
        other[j] = s;
        EXPECT_GE(climber.Cost(other), r.cost) << "column " << j << " shift " << s;
      }
      other[j] = r.shifts[j];
    }
  }
  // Without room for any, none.
  EXPECT_EQ(climber.Climb(12, 30, 5, nullptr, internal::Moves::kChains, {}, &runners_up, 0).shifts, fit.shifts);
  EXPECT_TRUE(runners_up.empty());
}

TEST(KeySearchTest, SparesAreAddedBesideTheBestKeysOfTheFinalistLengths) {
  // The spares of a wider search are other keys of the finalist lengths,
  // at most as many per length as asked, no cheaper than the best of
  // theirs, and the best keys are those of the search without spares, in
  // the same order (the same climbs: only the spares differ).
  const AlphabetPair pair = StandardPair();
  std::string letters;
  for (char c : Upper(HeldOut("en_heldout.txt"))) {
    if (c >= 'A' && c <= 'Z') letters.push_back(c);
  }
  const internal::PreparedText prepared =
      internal::Prepare(Encrypt(letters.substr(3000, 50), pair, "CANDLEWICKER"), pair, internal::SymbolSet::kLetters);
  const internal::Scoring scoring =
      internal::Scoring::ForSearch(Language::kEnglish, internal::SymbolSet::kLetters, prepared.slots.size());
  const std::vector<internal::RankedFit> narrow = internal::SearchKeys(prepared, scoring, 20, {});
  const std::vector<internal::RankedFit> wide = internal::SearchKeys(prepared, scoring, 20, {}, {.spares = 5});
  std::vector<std::vector<int>> best;
  for (const internal::RankedFit& f : narrow) {
    EXPECT_FALSE(f.spare);
    best.push_back(f.fit.shifts);
  }
  std::vector<std::vector<int>> wide_best;
  std::map<int, int> spares_of_length;
  for (std::size_t k = 0; k < wide.size(); ++k) {
    const internal::RankedFit& f = wide[k];
    if (!f.spare) {
      wide_best.push_back(f.fit.shifts);
      continue;
    }
    ++spares_of_length[f.fit.length];
    const auto best_of_length = std::find_if(wide.begin(), wide.end(), [&](const internal::RankedFit& b) {
      return !b.spare && b.fit.length == f.fit.length;
    });
    ASSERT_NE(best_of_length, wide.end()) << "a spare of a length without its best key";
    EXPECT_GE(f.fit.cost, best_of_length->fit.cost);
    for (std::size_t i = 0; i < k; ++i) EXPECT_NE(f.fit.shifts, wide[i].fit.shifts);
  }
  EXPECT_EQ(wide_best, best);
  EXPECT_FALSE(spares_of_length.empty());
  EXPECT_LE(spares_of_length.size(), 4u) << "spares only of the finalists";
  for (const auto& [length, count] : spares_of_length) EXPECT_LE(count, 5) << length;

  // Lengths above the longest finalist give no spares (they are no
  // finalists), though they are still ranked.
  const std::vector<internal::RankedFit> capped =
      internal::SearchKeys(prepared, scoring, 20, {}, {.longest_finalist = 6, .spares = 5});
  bool longer_ranked = false;
  for (const internal::RankedFit& f : capped) {
    if (f.spare) {
      EXPECT_LE(f.fit.length, 6);
    }
    longer_ranked = longer_ranked || f.fit.length > 6;
  }
  EXPECT_TRUE(longer_ranked);
  EXPECT_TRUE(std::any_of(capped.begin(), capped.end(), [](const internal::RankedFit& f) { return f.spare; }));
}

TEST(KeySearchTest, TheTextbookFormsTrueLengthIsReachedWithMoreFirstRestarts) {
  // 50 English letters in the textbook form under keys of 12: about four
  // letters to a column. With the first climbs' usual dozen restarts the
  // climbs of length 12 end far from the key and a longer key wins: the
  // words have no right key to choose. With the textbook breadth (more
  // first restarts at the lengths the words read, spares) the key is found.
  const AlphabetPair pair = StandardPair();
  std::string letters;
  for (char c : Upper(HeldOut("en_heldout.txt"))) {
    if (c >= 'A' && c <= 'Z') letters.push_back(c);
  }
  const struct {
    const char* why;
    std::size_t from;
    const char* key;
  } cases[] = {
      {"...OLDPAGEBYRICHARDMSTALLMAN...", 4985, "VANZHNITVJON"},
      {"...COMMANDRUNFROMTHEBOOTSCRIPT...", 29910, "YIJVXTOWYNQB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string cipher = Encrypt(letters.substr(c.from, 50), pair, c.key);
    const internal::PreparedText prepared = internal::Prepare(cipher, pair, internal::SymbolSet::kLetters);
    const internal::Scoring scoring =
        internal::Scoring::ForSearch(Language::kEnglish, internal::SymbolSet::kLetters, prepared.slots.size());
    std::vector<int> right;
    for (const char* k = c.key; *k != 0; ++k) right.push_back(*k - 'A');
    const auto front = [&](const internal::SearchBreadth& breadth) {
      std::vector<internal::RankedFit> fits = internal::SearchKeys(prepared, scoring, kLongestKeyTried, {}, breadth);
      internal::RerankByWords(prepared, scoring, Language::kEnglish, fits);
      return fits.empty() ? std::vector<int>{} : fits.front().fit.shifts;
    };
    // The fault: the usual breadth misses the key.
    ASSERT_NE(front({}), right);
    EXPECT_EQ(front(internal::TextbookBreadth(prepared.slots.size())), right);
    AnalysisOptions options;
    options.language = Language::kEnglish;
    const AnalysisResult result = Analyse(cipher, options);
    ASSERT_FALSE(result.keys.empty());
    EXPECT_EQ(result.keys.front().key, c.key);
  }
}

TEST(StartSearchTest, FindsTheStartNumberOfAShuffledTextWithinARange) {
  const AlphabetPair pair = PairOf(AlphabetMode::kStandardRandom, -123456);
  const std::string plain = Piece(Upper(HeldOut("de_heldout.txt")), 12000, 300, kStandardSet);
  const std::string cipher = Encrypt(plain, pair, "SONNE");

  AnalysisOptions options;
  options.mode = AlphabetMode::kStandardRandom;
  options.unknown_start = StartRange{static_cast<std::uint32_t>(-124000), static_cast<std::uint32_t>(-123000)};
  std::vector<double> progress;
  SearchControl control;
  control.progress = [&](double f) { progress.push_back(f); };
  const AnalysisResult result = Analyse(cipher, options, control);
  ASSERT_FALSE(result.keys.empty());
  EXPECT_EQ(result.keys[0].start_number, -123456);
  EXPECT_EQ(result.keys[0].key, "SONNE");
  EXPECT_EQ(result.pair, pair);
  EXPECT_EQ(result.plain_text, plain);
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 1.0);
}

TEST(StartSearchTest, StopEndsTheSearchWithoutTheShortListOrTheFullSearch) {
  // The whole range runs in the generator's order from state 0 on: a start
  // number 1000 steps along is in the first chunk, so the scan has found
  // it by the first progress, when the stop comes. The climbs over the
  // short list and the full search through the best pair would take
  // seconds more: after a stop none of them runs, and no key is claimed.
  const auto number = static_cast<std::int32_t>(JumpState(0, 1000));
  const std::string plain = Piece(Upper(HeldOut("de_heldout.txt")), 12000, 300, kStandardSet);
  const std::string cipher = Encrypt(plain, PairOf(AlphabetMode::kStandardRandom, number), "SONNE");
  AnalysisOptions options;
  options.mode = AlphabetMode::kStandardRandom;
  options.unknown_start = StartRange{};  // all 2^32
  std::atomic<bool> stop{false};
  SearchControl control;
  control.stop = &stop;
  control.progress = [&](double fraction) {
    if (fraction > 0) stop = true;
  };
  const AnalysisResult result = Analyse(cipher, options, control);
  EXPECT_TRUE(result.stopped);
  EXPECT_TRUE(result.keys.empty()) << "a key means a climb ran after the stop";
  EXPECT_EQ(result.verdict, Verdict::kNoKey);
  EXPECT_EQ(result.reason, messages::kStoppedBeforeKey);
}

// The scan's copies for the instruction sets this processor has, narrowest
// first; the widest is put back at the end of each test that picks one.
std::vector<internal::ScanVectors> CopiesHere() {
  std::vector<internal::ScanVectors> copies;
  for (const internal::ScanVectors v :
       {internal::ScanVectors::kPlain, internal::ScanVectors::kAvx2, internal::ScanVectors::kAvx512}) {
    if (v <= internal::WidestScanVectors()) copies.push_back(v);
  }
  return copies;
}
struct WidestCopyAfterwards {
  ~WidestCopyAfterwards() { internal::UseScanVectors(internal::WidestScanVectors()); }
};

// What `search` keeps in every copy of the scan this processor has, which
// must be the same 300 start numbers with the same scores in each (checked
// with `why`); the first copy's, or nothing when a copy kept another count.
template <class Search>
std::vector<internal::StartCandidate> KeptAlikeInEveryCopy(const char* why, Search search) {
  const WidestCopyAfterwards restore;
  std::vector<internal::StartCandidate> first;
  for (const internal::ScanVectors copy : CopiesHere()) {
    internal::UseScanVectors(copy);
    const std::vector<internal::StartCandidate> found = search();
    EXPECT_EQ(found.size(), 300u) << why << ", copy " << static_cast<int>(copy);
    if (found.size() != 300u) return {};
    if (first.empty()) {
      first = found;
      continue;
    }
    for (std::size_t k = 0; k < found.size(); ++k) {
      EXPECT_EQ(found[k].start_number, first[k].start_number)
          << why << ", copy " << static_cast<int>(copy) << ", rank " << k;
      EXPECT_EQ(found[k].column_score, first[k].column_score)
          << why << ", copy " << static_cast<int>(copy) << ", rank " << k;
      if (found[k].start_number != first[k].start_number || found[k].column_score != first[k].column_score) break;
    }
  }
  return first;
}

TEST(StartSearchTest, TheQuickStagesLetTheTruePairThroughInARangeAndInTheSweep) {
  // Ranges of more than 80 000 start numbers sample the quick stages'
  // bars; the standard set's ranges build each pair anew, its whole range
  // runs the sweep, whose pairs are rated a few steps late. The true pair
  // of 300 letters leads in both, in every copy of the scan; the sweep
  // starts at state 0 and is stopped at its first progress, long after
  // state 1000.
  const std::string plain = Piece(Upper(HeldOut("de_heldout.txt")), 12000, 300, kStandardSet);
  const std::int32_t in_range = 77777;
  const auto in_sweep = static_cast<std::int32_t>(JumpState(0, 1000));
  const WidestCopyAfterwards restore;
  for (const internal::ScanVectors copy : CopiesHere()) {
    internal::UseScanVectors(copy);
    for (const auto& [number, range] :
         {std::pair{in_range, StartRange{77777 - 70000, 77777 + 70000}}, std::pair{in_sweep, StartRange{}}}) {
      const std::string cipher = Encrypt(plain, PairOf(AlphabetMode::kStandardRandom, number), "SONNE");
      const bool whole = number == in_sweep;
      std::atomic<bool> stop{false};
      SearchControl control;
      control.stop = &stop;
      control.progress = [&](double fraction) {
        if (whole && fraction > 0) stop = true;
      };
      bool stopped = false;
      const std::vector<internal::StartCandidate> found = internal::SearchStartNumbers(
          cipher, AlphabetMode::kStandardRandom, Language::kGerman, 5, range, 4, 2, control, &stopped);
      const int copy_number = static_cast<int>(copy);
      ASSERT_FALSE(found.empty()) << number << " copy " << copy_number;
      EXPECT_EQ(found[0].start_number, number) << "copy " << copy_number;
      EXPECT_EQ(stopped, whole) << "copy " << copy_number;
    }
  }
}

TEST(StartSearchTest, EveryCopyOfTheScanKeepsTheSamePairs) {
  // Each instruction set has its own copy of the quick stages (AVX2 keeps a
  // row of 32 words in two registers) and builds a range's pairs in its
  // own lanes (AVX-512, AVX2, none) with its own rows and code positions:
  // whole numbers, so every copy must let the same pairs through a range's
  // sampled bars and keep the same best with the same scores. The AVX-512
  // copy also reads the letters a column holds three or four times from
  // rows of three and four times the values, and so does the AVX2 copy
  // where that saves it 8 reads or more (long columns).
  struct Case {
    int letters;
    const char* key;
    const char* why;
  };
  const Case cases[] = {
      {150, "REGEN", "columns of 30 letters: a few held three or four times"},
      {300, "R", "one column (no second quick column) of 48 letters read, some held five to eight times"},
      {100, "SONNENBLUMEN", "columns of 8 or 9 letters: hardly any held three times"},
      {300, "KLAVIER", "two columns of 43 letters: many held three or four times, read so in the AVX2 copy too"},
  };
  for (const Case& c : cases) {
    const std::string plain = Piece(Upper(HeldOut("de_heldout.txt")), 20000, c.letters, kStandardSet);
    const int length = static_cast<int>(std::string_view(c.key).size());
    const std::string cipher = Encrypt(plain, PairOf(AlphabetMode::kStandardRandom, 424242), c.key);
    const std::vector<internal::StartCandidate> first = KeptAlikeInEveryCopy(c.why, [&] {
      return internal::SearchStartNumbers(cipher, AlphabetMode::kStandardRandom, Language::kGerman, length,
                                          StartRange{400000, 400000 + 150000}, 300, 2, {}, nullptr);
    });
    ASSERT_FALSE(first.empty()) << c.why;
    if (c.letters >= 150) {
      EXPECT_EQ(first[0].start_number, 424242) << c.why;
    }
  }
}

// The sweep has a copy per instruction set too (the AVX-512 copy rates
// eight pairs at a time from rows made in registers, and reads a letter a
// column holds three or four times once): on a part of the generator's
// order every copy must keep the same pairs with the same scores, those
// outside a range left out.
TEST(StartSearchTest, EveryCopyOfTheSweepKeepsTheSamePairs) {
  struct Case {
    int letters;
    const char* key;
    StartRange range;
    const char* why;
  };
  constexpr std::uint32_t kFirst = 5000000, kCount = std::uint32_t{1} << 20;
  const auto number = static_cast<std::int32_t>(JumpState(0, kFirst + 12345));
  const auto low = static_cast<std::uint32_t>(number);
  const Case cases[] = {
      {150, "REGEN", StartRange{}, "columns of 30 letters: a few held three or four times"},
      {300, "R", StartRange{}, "one column (no second quick column), some letters held five to eight times"},
      {100, "SONNENBLUMEN", StartRange{}, "columns of 8 or 9 letters"},
      {150, "REGEN", StartRange{low - (1u << 30), low + (1u << 30)}, "half the numbers: the sweep skips the rest"},
  };
  for (const Case& c : cases) {
    const std::string plain = Piece(Upper(HeldOut("de_heldout.txt")), 20000, c.letters, kStandardSet);
    const int length = static_cast<int>(std::string_view(c.key).size());
    const std::string cipher = Encrypt(plain, PairOf(AlphabetMode::kStandardRandom, number), c.key);
    const std::vector<internal::StartCandidate> first = KeptAlikeInEveryCopy(c.why, [&] {
      return internal::SweepStartNumbers(cipher, AlphabetMode::kStandardRandom, Language::kGerman, length, c.range,
                                         kFirst, kCount, 300);
    });
    ASSERT_FALSE(first.empty()) << c.why;
    for (const internal::StartCandidate& f : first) {
      const auto u = static_cast<std::uint32_t>(f.start_number);
      ASSERT_LE(u - c.range.first, c.range.last - c.range.first) << c.why;
    }
    // A neighbour in the generator's order can make nearly the same pair
    // and rate a little better; the climbs after the scan tell them apart.
    if (c.letters >= 150) {
      EXPECT_TRUE(std::any_of(first.begin(), first.begin() + 4, [&](const internal::StartCandidate& f) {
        return f.start_number == number;
      })) << c.why;
    }
  }
}

// A range's pairs come 64 at a time and the last batch runs past the
// range: every start number of a range is rated once and none beyond it,
// whatever the batches' bounds (ranges around 64, across the wrap at
// 2^32; one thread or two, which cut the range elsewhere). Ranges this
// short take no sample, so every pair is kept; the true pair leads.
TEST(StartSearchTest, ARangeRatesEachOfItsStartNumbersOnce) {
  const std::string plain = Piece(Upper(HeldOut("de_heldout.txt")), 12000, 300, kStandardSet);
  for (const StartRange range : {StartRange{1000, 1000}, StartRange{1000, 1062}, StartRange{1000, 1063},
                                 StartRange{1000, 1064}, StartRange{0xFFFFFFF0u, 0x70u}}) {
    const std::uint32_t count = range.last - range.first + 1;
    const auto number = static_cast<std::int32_t>(range.first + count / 2);
    const std::string cipher = Encrypt(plain, PairOf(AlphabetMode::kStandardRandom, number), "SONNE");
    std::vector<std::vector<internal::StartCandidate>> runs;
    for (const unsigned threads : {1u, 2u}) {
      std::vector<internal::StartCandidate> found = internal::SearchStartNumbers(
          cipher, AlphabetMode::kStandardRandom, Language::kGerman, 5, range, count + 10, threads, {}, nullptr);
      ASSERT_EQ(found.size(), count) << range.first << " " << threads;
      ASSERT_FALSE(found.empty());
      EXPECT_EQ(found[0].start_number, number);
      std::vector<std::uint32_t> numbers;
      for (const internal::StartCandidate& c : found) numbers.push_back(static_cast<std::uint32_t>(c.start_number));
      std::sort(numbers.begin(), numbers.end(),
                [&](std::uint32_t a, std::uint32_t b) { return a - range.first < b - range.first; });
      for (std::uint32_t k = 0; k < count; ++k) ASSERT_EQ(numbers[k], range.first + k) << range.first << " " << k;
      runs.push_back(std::move(found));
    }
    for (std::size_t k = 0; k < runs[0].size(); ++k) {
      EXPECT_EQ(runs[0][k].start_number, runs[1][k].start_number) << k;
      EXPECT_EQ(runs[0][k].column_score, runs[1][k].column_score) << k;
    }
  }
}

TEST(StartSearchTest, StartNumbersOfTheSamePairAreNamedAndTheSmallestWins) {
  // Start number x and the generator's next state make the same pair when
  // x's first draw is drawn again next. Find such an x whose neighbour is
  // also a number close by, so one short range holds both.
  auto draw = [](std::uint32_t state) { return DrawnValue(state, 26); };
  std::uint32_t x = 1;
  for (;; ++x) {
    const std::uint32_t next = NextState(x);
    if (next > x && next - x < 50000 && draw(next) == draw(NextState(next))) break;
  }
  const auto small = static_cast<std::int32_t>(x);
  const auto neighbour = static_cast<std::int32_t>(NextState(x));
  ASSERT_EQ(PairOf(AlphabetMode::kStandardRandom, small), PairOf(AlphabetMode::kStandardRandom, neighbour));

  const std::string plain = Piece(Upper(HeldOut("de_heldout.txt")), 12000, 300, kStandardSet);
  AnalysisOptions options;
  options.mode = AlphabetMode::kStandardRandom;
  options.unknown_start = StartRange{x, NextState(x)};
  const AnalysisResult result = Analyse(Encrypt(plain, PairOf(AlphabetMode::kStandardRandom, small), "REGEN"), options);
  ASSERT_FALSE(result.keys.empty());
  EXPECT_EQ(result.keys[0].start_number, small);
  EXPECT_EQ(result.same_pair_start_numbers, std::vector<std::int32_t>{neighbour});
}

TEST(GeneratedKeySearchTest, FindsAKeyLongerThanTheTextFromItsState) {
  // The window's generieren after a shuffled pair: the key continues the
  // generator. Another key of 7 was drawn first, so the key starts 7 draws
  // after the pair.
  const std::int32_t number = 2003;
  Generator generator;
  const AlphabetPair pair = RandomPair(generator, kStandardSet, number);
  (void)RandomKey(generator, pair.plain, 7);
  const std::uint32_t state = generator.state();
  const std::string key = RandomKey(generator, pair.plain, 4711);
  const std::string plain = Piece(Upper(HeldOut("de_heldout.txt")), 30000, 120, kStandardSet);
  const std::string cipher = Encrypt(plain, pair, key);

  AnalysisOptions options;
  options.mode = AlphabetMode::kStandardRandom;
  options.start_number = number;
  options.key_source = KeySource::kGeneratedKey;
  options.generator_states = GeneratorStates::kAfterStart;
  const AnalysisResult result = Analyse(cipher, options);
  ASSERT_FALSE(result.keys.empty());
  EXPECT_EQ(result.keys[0].generator_state, state);
  EXPECT_EQ(result.keys[0].key, key.substr(0, 120));
  EXPECT_EQ(result.plain_text, plain);
}

TEST(GeneratedKeySearchTest, AShorterGeneratedKeyIsFoundWithItsPeriod) {
  Generator generator;
  const AlphabetPair pair = RandomPair(generator, kStandardSet, 5);
  const std::string key = RandomKey(generator, pair.plain, 40);
  const std::string plain = Piece(Upper(HeldOut("de_heldout.txt")), 50000, 200, kStandardSet);
  AnalysisOptions options;
  options.mode = AlphabetMode::kStandardRandom;
  options.start_number = 5;
  options.key_source = KeySource::kGeneratedKey;
  options.generator_states = GeneratorStates::kAfterStart;
  const AnalysisResult result = Analyse(Encrypt(plain, pair, key), options);
  ASSERT_FALSE(result.keys.empty());
  EXPECT_EQ(result.keys[0].key, key);
}

TEST(AnalyseTest, TextUnlikeTheLanguageAtEveryLengthTriedStillGetsKeys) {
  // Long enough that the columns of every length tried show they are no
  // simple substitutions: the search once climbed none and found nothing.
  Generator generator;
  generator.Seed(4711);
  const std::string letters = RandomKey(generator, StandardPair().plain, 300);
  const std::string german = Piece(Upper(HeldOut("de_heldout.txt")), 7000, 300, StandardPair().plain);
  struct Case {
    std::string text;
    int max_length;
    const char* why;
  } cases[] = {
      {Encrypt(german, StandardPair(), "ZWOELFZEICHEN"), 4, "the key is longer than the lengths tried"},
      {letters, 6, "random letters, no language at all"},
  };
  for (const Case& c : cases) {
    AnalysisOptions options;
    options.max_length = c.max_length;
    const AnalysisResult result = Analyse(c.text, options);
    EXPECT_FALSE(result.stopped) << c.why;
    ASSERT_FALSE(result.keys.empty()) << c.why;
    EXPECT_LE(result.keys[0].key.size(), static_cast<std::size_t>(c.max_length)) << c.why;
    EXPECT_EQ(result.plain_text, Decipher(c.text, result.pair, result.keys[0].key)) << c.why;
  }
}

TEST(GeneratedKeySearchTest, FindsAKeyMadeRightAfterTheClockSeed) {
  // The default: the window's generieren right after the program started,
  // so the key continues the clock seed (milliseconds since midnight UTC).
  // The seed lies in the scan's first chunk, which is finished once any
  // chunk is (a chunk under way always is), and the stop comes with the
  // first progress after that: the kept states are rated after a stop, so
  // the key shows, though not as a sure one.
  Generator clock(4711);
  const std::string key = RandomKey(clock, kStandardSet, 5000);
  const std::string plain = Piece(Upper(HeldOut("de_heldout.txt")), 15000, 150, kStandardSet);
  AnalysisOptions options;
  options.key_source = KeySource::kGeneratedKey;
  ASSERT_EQ(options.generator_states, GeneratorStates::kClockDay);
  std::atomic<bool> stop{false};
  SearchControl control;
  control.stop = &stop;
  control.progress = [&](double fraction) {
    if (fraction > 0) stop = true;
  };
  const AnalysisResult result = Analyse(Encrypt(plain, StandardPair(), key), options, control);
  ASSERT_FALSE(result.keys.empty());
  EXPECT_EQ(result.keys[0].generator_state, 4711u);
  EXPECT_EQ(result.keys[0].key, key.substr(0, 150));
  EXPECT_EQ(result.plain_text, plain);
  EXPECT_EQ(result.verdict, Verdict::kNoKey) << "a stopped search is never sure";
}

TEST(JudgementTest, AGeneratedKeyOnALongTextIsSureAndDrawnOnOverTheWholeText) {
  // More text than the analysis reads: it reads the start, says so, and
  // the key it finds there is drawn on to the end of the text.
  Generator generator;
  const AlphabetPair pair = RandomPair(generator, kStandardSet, 99);
  const std::uint32_t state = generator.state();
  std::string plain = Upper(HeldOut("de_heldout.txt"));
  plain = Piece(plain + plain, 0, 40000, kStandardSet);  // about 50 000 characters
  const std::string key = RandomKey(generator, pair.plain, 40000);
  const std::string cipher = Encrypt(plain, pair, key);
  AnalysisOptions options;
  options.mode = AlphabetMode::kStandardRandom;
  options.start_number = 99;
  options.key_source = KeySource::kGeneratedKey;
  options.generator_states = GeneratorStates::kAfterStart;
  const AnalysisResult result = Analyse(cipher, options);
  EXPECT_TRUE(result.text_cut());
  EXPECT_EQ(result.analysed_characters, kAnalysedCharacters);
  EXPECT_EQ(result.total_characters, cipher.size());
  EXPECT_EQ(result.total_enciphered, 40000u);
  ASSERT_EQ(result.verdict, Verdict::kKeyFound);
  EXPECT_TRUE(result.reason.empty());
  EXPECT_EQ(result.keys[0].generator_state, state);
  EXPECT_EQ(result.keys[0].key.size(), result.enciphered) << "no repeat within the analysed part";
  EXPECT_EQ(KeyForWholeText(result, result.keys[0]), key);
  EXPECT_EQ(Decipher(cipher, result.pair, KeyForWholeText(result, result.keys[0])), plain);
}

TEST(JudgementTest, NoGeneratedKeyWhenNoStateReadsAsTheLanguage) {
  // A typed key searched for as a generated one: some state always rates
  // best, but none stands out. The window and the command both take this
  // verdict; a typed key found by its repeats is kept as it is.
  const std::string plain = Piece(Upper(HeldOut("de_heldout.txt")), 20000, 200, kStandardSet);
  const std::string cipher = Encrypt(plain, PairOf(AlphabetMode::kStandardRandom, 5), "SCHLUESSELWORT");
  AnalysisOptions options;
  options.mode = AlphabetMode::kStandardRandom;
  options.start_number = 5;
  options.key_source = KeySource::kGeneratedKey;
  options.generator_states = GeneratorStates::kAfterStart;
  const AnalysisResult generated = Analyse(cipher, options);
  ASSERT_FALSE(generated.keys.empty());
  EXPECT_LT(generated.keys[0].confidence, 0.5);
  EXPECT_EQ(generated.verdict, Verdict::kNoKey);
  EXPECT_EQ(generated.reason, messages::kNoGeneratedKey);

  options.key_source = KeySource::kAnyKey;
  const AnalysisResult typed = Analyse(cipher, options);
  ASSERT_EQ(typed.verdict, Verdict::kKeyFound);
  EXPECT_EQ(KeyForWholeText(typed, typed.keys[0]), "SCHLUESSELWORT");
}

TEST(AnalyseTest, RefusesTextsWithTooFewAlphabetCharacters) {
  struct Case {
    const char* text;
    const char* why;
  };
  const Case cases[] = {
      {"", "empty"},
      {"123 !!! \r\n", "no alphabet character at all"},
      {"kleine buchstaben", "small letters pass through the standard alphabet"},
      {"ABCDE FGH", "eight letters say nothing about a key"},
  };
  for (const Case& c : cases) {
    EXPECT_THROW((void)Analyse(c.text, AnalysisOptions{}), InputError) << c.why;
  }
  // The count only of the part that is read: a long tail does not help.
  const std::string late = std::string(kAnalysedCharacters, '.') + "ABCDEFGHIJKLMNOP";
  try {
    (void)Analyse(late, AnalysisOptions{});
    ADD_FAILURE() << "alphabet characters only after the analysed part";
  } catch (const InputError& error) {
    EXPECT_EQ(error.message(), "Der Text enth\xE4lt kein verschl\xFCsseltes Zeichen");
  }
}

TEST(AnalyseTest, WithoutTheStartNumberOnlyTheStepsRun) {
  // Under any pair a column is a simple substitution of the same shape, so
  // the steps need no pair; the keys do.
  const std::string plain = Piece(Upper(HeldOut("de_heldout.txt")), 12000, 300, kStandardSet);
  const std::string cipher = Encrypt(plain, PairOf(AlphabetMode::kStandardRandom, 77), "WOLKE");
  AnalysisOptions unknown;
  unknown.mode = AlphabetMode::kStandardRandom;
  const AnalysisResult steps = Analyse(cipher, unknown);
  EXPECT_EQ(steps.verdict, Verdict::kPairUnknown);
  EXPECT_EQ(steps.reason, messages::kStartNumberUnknown);
  EXPECT_TRUE(steps.keys.empty());
  EXPECT_TRUE(steps.pair.plain.empty());
  EXPECT_EQ(steps.enciphered, 300u);

  AnalysisOptions known = unknown;
  known.start_number = 77;
  const AnalysisResult full = Analyse(cipher, known);
  ASSERT_EQ(full.verdict, Verdict::kKeyFound);
  EXPECT_EQ(full.keys[0].key, "WOLKE");
  ASSERT_EQ(steps.friedman.lengths.size(), full.friedman.lengths.size());
  for (std::size_t i = 0; i < steps.friedman.lengths.size(); ++i) {
    EXPECT_DOUBLE_EQ(steps.friedman.lengths[i].mean_index, full.friedman.lengths[i].mean_index);
  }
  EXPECT_EQ(steps.kasiski.divisor_counts, full.kasiski.divisor_counts);
}

// The words tried as keys: everyday words and first names are there, the
// commoner cost less, and the priors are a distribution.
TEST(WordKeysTest, TheListsHoldEverydayWordsAndNamesMostCommonFirst) {
  struct Case {
    Language language;
    const char* common;  // in both, the first much commoner in everyday text
    const char* rarer;
  };
  const Case cases[] = {
      {Language::kGerman, "Schule", "Sommerferien"},
      {Language::kGerman, "Katze", "Schl\xFCsselbund"},
      {Language::kEnglish, "school", "schoolmarm"},
      {Language::kEnglish, "Jennifer", "Jenifer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.common);
    const internal::WordList& list = internal::KeyWords(c.language);
    ASSERT_EQ(list.words.size(), list.nats.size());
    const auto common = std::find(list.words.begin(), list.words.end(), c.common);
    const auto rarer = std::find(list.words.begin(), list.words.end(), c.rarer);
    ASSERT_NE(common, list.words.end());
    ASSERT_NE(rarer, list.words.end());
    EXPECT_LT(list.nats[common - list.words.begin()], list.nats[rarer - list.words.begin()]);
    EXPECT_TRUE(std::is_sorted(list.nats.begin(), list.nats.end()));
    double sum = 0;
    for (const float nats : list.nats) sum += std::exp(-static_cast<double>(nats));
    EXPECT_NEAR(sum, 1.0, 1e-3);
  }
}

// Words typed as one key (Masse, and Maße written out) count once, else
// they would split that key's probability.
TEST(WordKeysTest, EachKeyComesOnce) {
  const AlphabetPair pair = StandardPair();
  const std::string plain = Piece(Upper(HeldOut("de_heldout.txt")), 4000, 20, pair.plain);
  const internal::PreparedText prepared =
      internal::Prepare(Encrypt(plain, pair, "MASSE"), pair, internal::SymbolSet::kStandard);
  const internal::Scoring scoring =
      internal::Scoring::ForSearch(Language::kGerman, internal::SymbolSet::kStandard, prepared.code_index.size());
  const std::vector<internal::RankedFit> fits =
      internal::SearchWordKeys(prepared, scoring, pair, Language::kGerman, 16, 50);
  ASSERT_FALSE(fits.empty());
  for (std::size_t i = 0; i < fits.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(fits[i].fit.shifts, fits[j].fit.shifts) << i << " " << j;
  }
}

}  // namespace
}  // namespace tessaplex::analysis
