// SPDX-License-Identifier: GPL-3.0-or-later
// The judgement of the keys found: sure only when the key is very likely
// right, unsure when the text is too short for its key, no key when the
// text reads like no language under any key; and keys that are words.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "analysis/analysis.h"
#include "analysis/confidence.h"
#include "analysis/language_model.h"
#include "analysis_test_text.h"
#include "engine/messages.h"
#include "engine/random.h"
#include "engine/vigenere.h"

namespace tessaplex::analysis {
namespace {

using testing::HeldOut;
using testing::Piece;
using testing::Upper;

std::string Encrypt(const std::string& plain, const AlphabetPair& pair, std::string_view key) {
  std::string out;
  Transformer(pair, key, Direction::kEncrypt).Append(plain, out);
  return out;
}

std::string RandomLetters(std::size_t count, std::string_view alphabet, unsigned seed) {
  std::mt19937 random(seed);
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out.push_back(alphabet[random() % alphabet.size()]);
  return out;
}

AnalysisOptions Options(AlphabetMode mode, Language language = Language::kGerman) {
  AnalysisOptions options;
  options.mode = mode;
  options.language = language;
  return options;
}

TEST(JudgementTest, SureOnlyWhenTheTextIsLongEnoughForItsKey) {
  const std::string text = Upper(HeldOut("de_heldout.txt"));
  struct Case {
    const char* why;
    std::size_t letters;
    const char* key;
    Verdict verdict;
  };
  const Case cases[] = {
      {"24 letters under a random key of 14: below twice the unicity distance", 24, "QXVDKRMBZTWLHP", Verdict::kUnsure},
      {"24 letters under a random key of 12: many keys fit about as well", 24, "KXQWVZJRTMBP", Verdict::kUnsure},
      {"300 letters under the same key of 12: far beyond it", 300, "KXQWVZJRTMBP", Verdict::kKeyFound},
      {"150 letters under a key of 5", 150, "WOLKE", Verdict::kKeyFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string plain = Piece(text, 6000, c.letters, kStandardSet);
    const AnalysisResult result =
        Analyse(Encrypt(plain, StandardPair(), c.key), Options(AlphabetMode::kStandardNormal));
    ASSERT_FALSE(result.keys.empty());
    EXPECT_EQ(result.verdict, c.verdict) << "best key " << result.keys.front().key << ", confidence "
                                         << result.keys.front().confidence;
    // The list agrees with itself: in the order of what it shows, and
    // the keys of one text add up to at most 100 %.
    double sum = 0;
    for (std::size_t i = 0; i < result.keys.size(); ++i) {
      sum += result.keys[i].confidence;
      if (i > 0) {
        EXPECT_LE(result.keys[i].confidence, result.keys[i - 1].confidence) << result.keys[i].key;
      }
    }
    EXPECT_LE(sum, 1.0 + 1e-9);
    if (c.verdict == Verdict::kKeyFound) {
      EXPECT_EQ(result.keys.front().key, c.key);
      EXPECT_GE(result.keys.front().confidence, kSureConfidence);
      EXPECT_TRUE(result.reason.empty());
    } else {
      EXPECT_LT(result.keys.front().confidence, kSureConfidence);
      EXPECT_EQ(result.doubt, Doubt::kTooShort);
      EXPECT_EQ(result.reason, messages::kKeyNotSure);
      EXPECT_GT(result.unicity_letters, 0u);
    }
  }
}

TEST(JudgementTest, TextsThatReadLikeNoLanguageGiveNoKey) {
  const std::string text = Upper(HeldOut("de_heldout.txt"));
  const std::string plain = Piece(text, 12000, 300, kStandardSet);
  Generator generator;
  const AlphabetPair shuffled = RandomPair(generator, kStandardSet, 4711);
  AnalysisOptions next_start = Options(AlphabetMode::kStandardRandom);
  next_start.start_number = 4712;
  struct Case {
    const char* why;
    std::string cipher;
    AnalysisOptions options;
  };
  const Case cases[] = {
      {"300 random capitals", RandomLetters(300, kStandardSet, 1), Options(AlphabetMode::kStandardNormal)},
      {"300 random characters of the extended set", RandomLetters(300, ExtendedSet(), 2),
       Options(AlphabetMode::kExtendedNormal)},
      {"a shuffled pair read with the next start number", Encrypt(plain, shuffled, "SCHLUESSEL"), next_start},
      {"a standard cipher text read as extended", Encrypt(plain, StandardPair(), "SCHLUESSEL"),
       Options(AlphabetMode::kExtendedNormal)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const AnalysisResult result = Analyse(c.cipher, c.options);
    ASSERT_FALSE(result.keys.empty()) << "the candidates stay visible";
    EXPECT_EQ(result.verdict, Verdict::kNoKey);
    EXPECT_EQ(result.doubt, Doubt::kNoLanguage);
    EXPECT_EQ(result.reason, messages::kReadsLikeNoLanguage);
    EXPECT_LT(result.keys.front().confidence, 0.05) << "never sure of nonsense";
    for (const RankedKey& key : result.keys) {
      EXPECT_LE(key.confidence, result.keys.front().confidence) << "no worse candidate is likelier: " << key.key;
    }
  }
}

TEST(JudgementTest, OnlyATextLongEnoughToBeScoredReadsLikeNoLanguage) {
  // A plain text scoring 1.5 nats per symbol below right keys' typical
  // score, under a key of 3 that leads its rivals well.
  internal::KeyEvidence evidence;
  evidence.key_length = 3;
  evidence.key_characters = 3;
  evidence.lead_nats = 5;
  evidence.score = -internal::ScoreExcess(evidence, Language::kGerman, internal::SymbolSet::kStandard) - 1.5;
  struct Case {
    const char* why;
    std::size_t symbols;
    bool no_language;
  };
  const Case cases[] = {
      {"300 symbols: a right key's plain text never scores that low", 300, true},
      {"20 symbols: a right key's plain text may score that low by chance", 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    evidence.letters = c.symbols;
    evidence.symbols = c.symbols;
    const internal::KeyAssessment assessment = AssessKey(evidence, Language::kGerman, internal::SymbolSet::kStandard);
    EXPECT_EQ(assessment.doubt == Doubt::kNoLanguage, c.no_language);
    if (c.no_language) {
      EXPECT_LE(assessment.probability, 0.01);
    }
  }
}

// A long key in a short text, its plain text reading as a right key's
// typically does and far ahead of its rivals: the firmer its weakest
// column holds, the surer the key, and a column that barely holds (a
// wrong key's mark) costs more for each nat than a firm one gains.
TEST(JudgementTest, AKeyIsSurerTheFirmerItsWeakestColumnHolds) {
  struct Case {
    const char* why;
    internal::SymbolSet set;
    std::size_t symbols;  // per 100 letters
  };
  const Case cases[] = {
      {"capitals", internal::SymbolSet::kStandard, 115},
      {"mixed case: most symbols pass through", internal::SymbolSet::kStandard, 400},
      {"the extended alphabet", internal::SymbolSet::kExtended, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    internal::KeyEvidence evidence;
    evidence.key_length = 30;
    evidence.key_characters = 30;
    evidence.letters = 100;
    evidence.symbols = c.symbols;
    evidence.lead_nats = 20;
    evidence.score = -internal::ScoreExcess(evidence, Language::kGerman, c.set);
    const auto logit = [&](double weakest) {
      evidence.weakest_column_nats = weakest;
      const double p = AssessKey(evidence, Language::kGerman, c.set).probability;
      return std::log(p / (1 - p));
    };
    const double barely_wrong = logit(-1), barely_right = logit(1), firm = logit(3), firmer = logit(5);
    EXPECT_LT(barely_wrong, barely_right);
    EXPECT_LT(barely_right, firm);
    EXPECT_LT(firm, firmer);
    EXPECT_GT(barely_right - barely_wrong, firmer - firm) << "below the knee each nat counts more";
  }
}

TEST(JudgementTest, WordKeysAreFoundInTextsTooShortForARandomKey) {
  struct Case {
    const char* why;
    const char* file;
    Language language;
    std::size_t from, letters;
    const char* key;        // as typed
    const char* enciphers;  // the key the cipher acts as
  };
  const Case cases[] = {
      {"a German word, 20 letters", "de_heldout.txt", Language::kGerman, 3000, 20, "GEHEIMNIS", "GEHEIMNIS"},
      {"an English word, 20 letters", "en_heldout.txt", Language::kEnglish, 5000, 20, "MOUNTAIN", "MOUNTAIN"},
      {"a word of 12 letters in 30", "de_heldout.txt", Language::kGerman, 9000, 30, "SONNENSCHEIN", "SONNENSCHEIN"},
      {"a word with an umlaut as a learner types it in the standard alphabet", "de_heldout.txt", Language::kGerman,
       21000, 25, "FRUEHLING", "FRUEHLING"},
      // Ö and ß are no standard letters: the cipher takes them as A.
      {"umlauts typed into a standard key", "de_heldout.txt", Language::kGerman, 15000, 40,
       "GR\xD6\xDF"
       "E",
       "GRAAE"},
      // Everyday words and first names that the training text seldom or
      // never uses, in texts too short for the climb.
      {"an everyday German word, 14 letters", "de_heldout.txt", Language::kGerman, 9000, 14, "SCHULE", "SCHULE"},
      {"an everyday German word, another 14 letters", "de_heldout.txt", Language::kGerman, 12000, 14, "SCHULE",
       "SCHULE"},
      {"an everyday word with an umlaut written out, 22 letters", "de_heldout.txt", Language::kGerman, 12000, 22,
       "SCHLUESSEL", "SCHLUESSEL"},
      {"an inflected compound, 22 letters", "de_heldout.txt", Language::kGerman, 6000, 22, "SOMMERFERIEN",
       "SOMMERFERIEN"},
      {"an English first name, 18 letters", "en_heldout.txt", Language::kEnglish, 12000, 18, "ELIZABETH", "ELIZABETH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string plain = Piece(Upper(HeldOut(c.file)), c.from, c.letters, kStandardSet);
    const AnalysisResult result =
        Analyse(Encrypt(plain, StandardPair(), c.key), Options(AlphabetMode::kStandardNormal, c.language));
    ASSERT_FALSE(result.keys.empty());
    EXPECT_EQ(result.keys.front().key, c.enciphers);
    EXPECT_EQ(result.plain_text, plain);
  }
}

// "No language" is for text that is not language: real text with five or
// more letters per key letter never gets it, with names, umlauts (which
// pass through the standard alphabet) and without blanks. Sentences of our
// own, which no model saw.
TEST(JudgementTest, RealTextWithFiveLettersPerKeyLetterNeverReadsLikeNoLanguage) {
  struct Case {
    const char* why;
    const char* plain;
    const char* key;
  };
  const Case cases[] = {
      {"104 letters with two names and umlauts, capitals, under a random key of 20",
       "ALS J\xDCRGEN UND M\xC4RTHE \xDC"
       "BER DIE BR\xDC"
       "CKE GINGEN, SAGTE ER LEISE: \x84MORGEN FR\xDCH FAHREN WIR ENDLICH ANS MEER, NUR WIR ZWEI, UND BLEIBEN "
       "DORT BIS ZUM HERBST.\x93",
       "QWMZKTBXRPLDVHNGJFCS"},
      {"a German sentence of 60 letters without blanks, under a random key of 6",
       "HEUTEABENDKOCHENWIRNUDELNMITTOMATENUNDDANACHSPIELENWIRKARTEN", "KQZDRW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const AnalysisResult result =
        Analyse(Encrypt(c.plain, StandardPair(), c.key) + "\r\n", Options(AlphabetMode::kStandardNormal));
    ASSERT_FALSE(result.keys.empty());
    EXPECT_NE(result.doubt, Doubt::kNoLanguage) << result.reason;
    EXPECT_NE(result.verdict, Verdict::kNoKey) << result.reason;
    EXPECT_EQ(result.keys.front().key, c.key);
  }
}

// Ä, Ö, Ü and ß pass through the standard alphabets unenciphered: they are
// plain letters known for certain, and the search reads them as German
// writes them with A-Z, never as word breaks ("GEF HL").
TEST(JudgementTest, UmlautsThatPassThroughAreReadAsTheirLetters) {
  struct Case {
    const char* why;
    const char* with_umlauts;
    const char* written_out;
  };
  const Case cases[] = {
      {"capital umlauts", "DAS GEF\xDCHL F\xDCR K\xC4SE UND \xD6L", "DAS GEFUEHL FUER KAESE UND OEL"},
      {"small umlauts and sharp s in mixed case",
       "Gr\xFC\xDF"
       "e aus der Stra\xDF"
       "e",
       "Gruesse aus der Strasse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const double umlauts = ScorePlainText(c.with_umlauts, AlphabetMode::kStandardNormal, Language::kGerman);
    EXPECT_DOUBLE_EQ(umlauts, ScorePlainText(c.written_out, AlphabetMode::kStandardNormal, Language::kGerman));
    std::string broken = c.with_umlauts;
    for (char& ch : broken) {
      if (static_cast<unsigned char>(ch) >= 0xC4) ch = ' ';
    }
    EXPECT_GT(umlauts, ScorePlainText(broken, AlphabetMode::kStandardNormal, Language::kGerman))
        << "read as word breaks, the words fall apart";
  }
}

// Text as textbooks write it for the cipher: letters only, umlauts as AE,
// OE, UE and ß as SS, run together or in groups of five. Its letters are
// read without word breaks; prose keeps its own reading.
TEST(JudgementTest, TheTextbookFormIsReadAsLettersWithoutWordBreaks) {
  using internal::SymbolSet;
  struct Case {
    const char* why;
    AlphabetMode mode;
    const char* text;
    SymbolSet set;
  };
  const Case cases[] = {
      {"letters run together", AlphabetMode::kStandardNormal, "WIRTREFFENUNSAMBAHNHOF\r\n", SymbolSet::kLetters},
      {"groups of five, the last shorter", AlphabetMode::kStandardNormal, "WIRTR EFFEN UNSAM BAHNH OF\r\n",
       SymbolSet::kLetters},
      {"groups of five over lines", AlphabetMode::kStandardRandom, "WIRTR EFFEN\r\nUNSAM BAHNH\r\nOF",
       SymbolSet::kLetters},
      {"lines of letters of any width", AlphabetMode::kStandardNormal, "WIRTREFFENUNS\r\nAMBAHNHOF\r\n",
       SymbolSet::kLetters},
      {"prose in capitals: words of many lengths", AlphabetMode::kStandardNormal, "WIR TREFFEN UNS AM BAHNHOF",
       SymbolSet::kStandard},
      {"a group longer than the others", AlphabetMode::kStandardNormal, "WIRTR EFFEN UNSAMB AHNHO F",
       SymbolSet::kStandard},
      {"punctuation is prose", AlphabetMode::kStandardNormal, "WIRTREFFENUNS.", SymbolSet::kStandard},
      {"small letters pass through: prose", AlphabetMode::kStandardNormal, "WIRTREFFENuns", SymbolSet::kStandard},
      {"the extended alphabet enciphers its blanks", AlphabetMode::kExtendedNormal, "WIRTREFFENUNS",
       SymbolSet::kExtended},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(internal::SymbolSetOf(c.mode, c.text), c.set) << c.why;
  }
}

TEST(JudgementTest, TheTextbookFormIsBrokenLikeProse) {
  // Sentences of our own (no model saw them), in the textbook form.
  struct Case {
    const char* why;
    Language language;
    const char* plain;
    const char* key;
    bool groups;
  };
  const Case cases[] = {
      {"a German sentence of 75 letters, run together", Language::kGerman,
       "MORGENFRUEHHOLENWIRDIEGROSSMUTTERVOMBAHNHOFABUNDGEHENDANACHZUSAMMENEISESSEN", "LAMPE", false},
      {"German in groups of five under ZITRONE", Language::kGerman,
       "LIEBERPAULDERAUSFLUGZUMSEEFAELLTLEIDERINSWASSERWEILESSEITGESTERNSTUERMTUNDREGNETWIRHOLENIHNAMNAECHSTENWOCHENEN"
       "DENACHWENNDASWETTERBESSERISTBRINGBITTEDEINFAHRRADUNDETWASZUESSENMIT",
       "ZITRONE", true},
      {"English in groups of five", Language::kEnglish,
       "DEARANNATHEPARCELARRIVEDTHISMORNINGANDTHECHILDRENOPENEDITATONCETHEYLOVETHEBOOKSYOUCHOSEANDREADUNTILDINNER",
       "HARBOUR", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::string cipher = Encrypt(c.plain, StandardPair(), c.key);
    if (c.groups) {
      std::string grouped;
      for (std::size_t i = 0; i < cipher.size(); ++i) {
        if (i > 0 && i % 5 == 0) grouped += ' ';
        grouped += cipher[i];
      }
      cipher = grouped;
    }
    const AnalysisResult result = Analyse(cipher + "\r\n", Options(AlphabetMode::kStandardNormal, c.language));
    ASSERT_FALSE(result.keys.empty());
    EXPECT_EQ(result.keys.front().key, c.key);
    EXPECT_EQ(result.verdict, Verdict::kKeyFound) << result.reason;
  }
}

TEST(Judgement, UnicityNoteOnlyForAKeyTheTextIsTooShortFor) {
  AnalysisResult result;
  result.enciphered = 20;
  result.unicity_letters = 23;
  result.word_key = true;
  result.keys.push_back(RankedKey{});
  result.keys.front().key = "SCHLUESSEL";
  struct Case {
    const char* reason;
    Doubt doubt;
    bool with_key;
    bool noted;
  };
  for (const Case& c : {
           Case{"too short for the best key: the sentence says how short", Doubt::kTooShort, true, true},
           Case{"no key at all: nothing to measure the text against", Doubt::kTooShort, false, false},
           Case{"reads like no language: length is not the reason", Doubt::kNoLanguage, true, false},
           Case{"sure: nothing to explain", Doubt::kNone, true, false},
       }) {
    AnalysisResult r = result;
    r.doubt = c.doubt;
    if (!c.with_key) r.keys.clear();
    const std::optional<UnicityNote> note = UnicityToShow(r);
    ASSERT_EQ(note.has_value(), c.noted) << c.reason;
    if (!note) continue;
    EXPECT_EQ(note->key_characters, 10u) << c.reason;
    EXPECT_EQ(note->needed, 23u) << c.reason;
    EXPECT_EQ(note->present, 20u) << c.reason;
    EXPECT_TRUE(note->word_key) << c.reason;
  }
}

}  // namespace
}  // namespace tessaplex::analysis
