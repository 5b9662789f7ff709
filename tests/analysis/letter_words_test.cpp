// SPDX-License-Identifier: GPL-3.0-or-later
// The textbook form read as words: the split into listed words and
// unlisted stretches, and how it decides between keys that the letters'
// quadgrams rate alike.
#include "analysis/letter_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/key_climber.h"
#include "analysis/key_search.h"
#include "analysis/language_model.h"
#include "analysis/prepared_text.h"
#include "analysis/scoring.h"
#include "engine/vigenere.h"

namespace tessaplex::analysis {
namespace {

using internal::kStretchNats;
using internal::kUnlistedLetterNats;
using internal::SplitCost;
using internal::SplitWords;

TEST(LetterWordsTest, TheSplitReadsListedWordsAndCostsUnlistedStretchesByTheirLetters) {
  // No letters: nothing to split.
  EXPECT_EQ(SplitCost("", Language::kGerman), 0.0);
  EXPECT_EQ(SplitWords("", Language::kGerman), "");
  // A stretch no word of the list covers costs one stretch and its letters.
  EXPECT_DOUBLE_EQ(SplitCost("QXJQ", Language::kGerman), kStretchNats + 4 * kUnlistedLetterNats);
  EXPECT_EQ(SplitWords("QXJQ", Language::kGerman), "QXJQ");
  // A character that is no capital A-Z is an unlisted letter, whatever
  // follows it.
  EXPECT_DOUBLE_EQ(SplitCost("?", Language::kEnglish), kStretchNats + kUnlistedLetterNats);

  const struct {
    const char* why;
    Language language;
    const char* text;
    const char* split;
  } cases[] = {
      {"common words run together", Language::kGerman, "DIEKINDERGEHENINDIESCHULE", "DIE KINDER GEHEN IN DIE SCHULE"},
      {"umlauts written out, as the textbook form writes them", Language::kGerman, "DERSCHLUESSELISTGRUEN",
       "DER SCHLUESSEL IST GRUEN"},
      {"sharp s written out", Language::kGerman, "AUFDERSTRASSEGRUESSEN", "AUF DER STRASSE GRUESSEN"},
      {"English", Language::kEnglish, "THEHOUSEISNEARTHERIVER", "THE HOUSE IS NEAR THE RIVER"},
      {"an unknown name between words", Language::kGerman, "WIRTREFFENQZXWAMBAHNHOF", "WIR TREFFEN QZXW AM BAHNHOF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(SplitWords(c.text, c.language), c.split);
    // Read as words, the text costs far less than as one unlisted stretch.
    const std::string text = c.text;
    EXPECT_LT(SplitCost(text, c.language),
              0.6 * (kStretchNats + kUnlistedLetterNats * static_cast<double>(text.size())));
  }
}

TEST(LetterWordsTest, TheWordsPickTheRightKeyWhereTheQuadgramsPreferOneColumnOff) {
  // Short texts in the textbook form under a key with few letters to a
  // column: one wrong column changes two or three letters, which the
  // letters' quadgrams read a little better than the right ones; but each
  // breaks a word, and the split into words decides.
  const AlphabetPair pair = StandardPair();
  const struct {
    const char* why;
    Language language;
    const char* plain;
    const char* key;
    const char* one_off;  // the key with one column changed
  } cases[] = {
      {"KENNWORT, AENDERUNGEN read as KANNWORT, AENDENUNGEN", Language::kGerman,
       "BITTEGEBENSIEIHRKENNWORTEINUMDIEAENDERUNGENZUBESTAET", "AMZOJDPOMXMZIBFYHKHQ", "AMZOJDPOMXMZIBFYHOHQ"},
      {"BEENDET, SPEICHER read as BIENDET, SPEICHIR", Language::kGerman,
       "DASPROGRAMMWURDEBEENDETWEILKEINSPEICHERMEHRFREIWARBI", "AMZOJDPOMXMZIBFYHKHQ", "AMZOJDPOMXMZIBFYHGHQ"},
      {"UNSERE, GANZEN, IM read as UNTERE, HANZEN, IN", Language::kGerman,
       "UNSEREKATZESCHLAEFTDENGANZENTAGAUFDEMSOFAIMWOHNZIMME", "AMZOJDPOMXMZIBFYHKHQ", "AMYOJDPOMXMZIBFYHKHQ"},
      {"SPRACHE, MENUES read as SBRACHE, MENGES", Language::kGerman,
       "WAEHLENSIEDIESPRACHEAUSINDERDIEMENUESANGEZEIGTWERDEN", "AMZOJDPOMXMZIBFYHKHQ", "AMZOJDPOMXMZIBTYHKHQ"},
      {"CAT, DAY, IN read as LAT, MAY, RN", Language::kEnglish, "OURCATSLEEPSALLDAYONTHESOFAINTHELI", "AMZOJDPOMXMZ",
       "AMZFJDPOMXMZ"},
      {"ENTER, PASSWORD, CONFIRM read as ETTER, PASSCORD, CONFIRS", Language::kEnglish,
       "PLEASEENTERYOURPASSWORDTOCONFIRMTH", "AMZOJDPOMXMZ", "AMZOJDPIMXMZ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::string cipher;
    Transformer(pair, c.key, Direction::kEncrypt).Append(c.plain, cipher);
    const internal::PreparedText prepared = internal::Prepare(cipher, pair, internal::SymbolSet::kLetters);
    const internal::Scoring scoring =
        internal::Scoring::ForSearch(c.language, internal::SymbolSet::kLetters, prepared.slots.size());
    internal::KeyClimber climber(prepared, scoring);
    const auto fit_of = [&](std::string_view key) {
      internal::KeyFit fit;
      for (char k : key) fit.shifts.push_back(k - 'A');
      fit.length = static_cast<int>(fit.shifts.size());
      fit.cost = climber.Cost(fit.shifts);
      return internal::Ranked(fit, internal::LengthPenalty(prepared, scoring));
    };
    std::vector<internal::RankedFit> fits = {fit_of(c.one_off), fit_of(c.key)};
    // The fault: by the quadgrams alone the key one column off reads better.
    ASSERT_LT(fits[0].fit.cost, fits[1].fit.cost);
    internal::RerankByWords(prepared, scoring, c.language, fits);
    ASSERT_FALSE(fits.empty());
    EXPECT_EQ(fits[0].fit.shifts, fit_of(c.key).fit.shifts);
    // The lead of the right key, in nats, holds what the words add.
    EXPECT_GT(fits[0].words, 0);
  }
}

TEST(LetterWordsTest, KeysTooLongForTheLettersAreNotRankedByWords) {
  // With fewer than two and a half letters to a key character nearly every
  // column has a shift that turns its letters into short common words, and
  // the split reads a wrong long key about as cheaply as the right one: such
  // keys are left out of the ranking by words, unless they are word keys or
  // no other key is left.
  const AlphabetPair pair = StandardPair();
  const std::string plain = "PLEASEENTERYOURPASSWORDTOCONFIRMTHECHANGESYOUMADE";  // 49 letters
  const std::string key = "AMZOJDPOMXMZ";
  std::string cipher;
  Transformer(pair, key, Direction::kEncrypt).Append(plain, cipher);
  const internal::PreparedText prepared = internal::Prepare(cipher, pair, internal::SymbolSet::kLetters);
  ASSERT_EQ(prepared.slots.size(), 49u);
  const internal::Scoring scoring =
      internal::Scoring::ForSearch(Language::kEnglish, internal::SymbolSet::kLetters, prepared.slots.size());
  internal::KeyClimber climber(prepared, scoring);
  const auto fit_of = [&](std::size_t length, bool word) {
    internal::KeyFit fit;
    for (std::size_t i = 0; i < length; ++i) fit.shifts.push_back(static_cast<int>((i * 7 + 3) % 26));
    fit.length = static_cast<int>(fit.shifts.size());
    fit.cost = climber.Cost(fit.shifts);
    internal::RankedFit ranked = internal::Ranked(fit, internal::LengthPenalty(prepared, scoring));
    ranked.word = word;
    // Ranked first, so that only the rule can move it.
    ranked.penalised = std::numeric_limits<std::int64_t>::min() / 4;
    return ranked;
  };
  const struct {
    const char* why;
    std::size_t length;
    bool word;
    bool with_right_key;
    bool kept;
  } cases[] = {
      {"20 characters in 49 letters: fewer than 2.5 letters each", 20, false, true, false},
      {"19 characters: just enough letters", 19, false, true, true},
      {"a word key of 20: its word fixes its characters", 20, true, true, true},
      {"no other key left: the long key stays", 20, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<internal::RankedFit> fits = {fit_of(c.length, c.word)};
    if (c.with_right_key) {
      internal::KeyFit right;
      for (char k : key) right.shifts.push_back(k - 'A');
      right.length = static_cast<int>(right.shifts.size());
      right.cost = climber.Cost(right.shifts);
      fits.push_back(internal::Ranked(right, internal::LengthPenalty(prepared, scoring)));
    }
    const std::vector<int> long_shifts = fits[0].fit.shifts;
    internal::RerankByWords(prepared, scoring, Language::kEnglish, fits);
    const bool kept = std::any_of(fits.begin(), fits.end(), [&](const internal::RankedFit& f) {
      return f.fit.shifts.size() == long_shifts.size();
    });
    EXPECT_EQ(kept, c.kept);
    ASSERT_FALSE(fits.empty());
  }
}

TEST(LetterWordsTest, ATrialOfChangedColumnsCostsWhatTheWholeTextDoes) {
  // The refinement costs a key with one or two columns changed from the
  // windows and words those columns touch: it must cost exactly what the
  // whole plain text does, read afresh. Keys of every length against the
  // order of the model (columns whose letters share windows) and the
  // longest listed words (a word over several changed letters), texts
  // that split into words (so that the readings reach far) and a text of
  // one letter.
  const AlphabetPair pair = StandardPair();
  const struct {
    const char* why;
    Language language;
    const char* plain;
    std::size_t key_length;
  } cases[] = {
      {"a key of one character: every letter changes", Language::kGerman, "DIEKINDERGEHENINDIESCHULE", 1},
      {"two characters: the changed letters share windows", Language::kGerman, "AUFDERSTRASSEGRUESSENSIEDIENACHBARN",
       2},
      {"three, one less than the model's order", Language::kEnglish, "THEHOUSEISNEARTHERIVERANDTHEHILL", 3},
      {"twelve in fifty letters", Language::kEnglish, "PLEASEENTERYOURPASSWORDTOCONFIRMTHECHANGESYOUMADE", 12},
      {"twenty in seventy German letters", Language::kGerman,
       "KLICKENSIEAUFDRUCKERUMDASPANELZUOEFFNENEINDOPPELKLICKPASSIERTNURWENNSI", 20},
      {"long compounds over several changed letters", Language::kGerman,
       "DIEBETRIEBSSYSTEMEINSTELLUNGENUNDDIEZERTIFIKATSVERWALTUNGWURDENGEAENDERT", 5},
      {"a key as long as the text", Language::kEnglish, "SETNOINTERFERENCE", 17},
      {"one letter", Language::kGerman, "A", 1},
  };
  std::uint64_t state = 0x2545F4914F6CDD1Dull;
  const auto draw = [&](int below) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<int>(state % static_cast<std::uint64_t>(below));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::string key;
    for (std::size_t i = 0; i < c.key_length; ++i) key.push_back(static_cast<char>('A' + draw(26)));
    std::string cipher;
    Transformer(pair, key, Direction::kEncrypt).Append(c.plain, cipher);
    const internal::PreparedText prepared = internal::Prepare(cipher, pair, internal::SymbolSet::kLetters);
    const internal::Scoring scoring =
        internal::Scoring::ForSearch(c.language, internal::SymbolSet::kLetters, prepared.slots.size());
    const internal::LanguageModel& model = scoring.model();
    internal::WordsSum sums(prepared, model, c.language, internal::LetterWordWeight(c.language) * model.scale, 37);
    // From the right key (whose text reads as words) and from keys a few
    // columns off, each trial against the whole text.
    std::vector<int> shifts;
    for (char k : key) shifts.push_back(k - 'A');
    const int width = static_cast<int>(shifts.size());
    for (int round = 0; round < 4; ++round) {
      ASSERT_EQ(sums.Set(shifts), sums.Full(shifts));
      for (int t = 0; t < 60; ++t) {
        std::vector<int> trial = shifts;
        const int a = draw(width), shift_a = draw(26);
        trial[static_cast<std::size_t>(a)] = shift_a;
        if (t % 2 == 0 || width == 1) {
          ASSERT_EQ(sums.Try(a, shift_a), sums.Full(trial)) << "column " << a;
        } else {
          const int b = (a + 1 + draw(width - 1)) % width, shift_b = draw(26);
          trial[static_cast<std::size_t>(b)] = shift_b;
          ASSERT_EQ(sums.Try(a, shift_a, b, shift_b), sums.Full(trial)) << "columns " << a << ", " << b;
        }
      }
      shifts[static_cast<std::size_t>(draw(width))] = draw(26);
    }
  }
}

}  // namespace
}  // namespace tessaplex::analysis
