// SPDX-License-Identifier: GPL-3.0-or-later
// The classical steps on texts small enough to count by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/fast_shuffle.h"
#include "analysis/lane_shuffle.h"
#include "analysis/pair_sweep.h"
#include "analysis/small_vectors.h"
#include "engine/random.h"
#include "engine/vigenere.h"

namespace tessaplex::analysis {
namespace {

using internal::JumpState;
using internal::PairSweep;
using internal::ShufflePlaces;
using internal::StateAfterPair;

TEST(FriedmanTest, MeanColumnCoincidenceCountedByHand) {
  // ABABABAB: one column of 4 A and 4 B gives (4*3 + 4*3) / (8*7); two
  // columns are all A and all B; three columns ABA, BAB, AB give 1/3,
  // 1/3 and 0. Blanks and small letters are no part of the columns.
  const FriedmanTable table = Friedman("AB AB ab ABAB", StandardPair(), Language::kGerman, 3);
  ASSERT_EQ(table.lengths.size(), 3u);
  EXPECT_NEAR(table.lengths[0].mean_index, 24.0 / 56.0, 1e-12);
  EXPECT_NEAR(table.lengths[1].mean_index, 1.0, 1e-12);
  EXPECT_NEAR(table.lengths[2].mean_index, 2.0 / 9.0, 1e-12);
  EXPECT_NEAR(table.random_index, 1.0 / 26.0, 1e-12);
  // German letters coincide about twice as often as random ones.
  EXPECT_GT(table.language_index, 0.065);
  EXPECT_LT(table.language_index, 0.085);
}

TEST(KasiskiTest, MaximalRepeatsTheirDistancesAndDivisors) {
  // ABCD at 0 and 6 (one repeat of four, not ABC and BCD apart), and ABC
  // again at 12: distances 6 and 12 from the first place.
  const KasiskiTable table = Kasiski("ABCDXYABCDQQABC", StandardPair(), 12);
  ASSERT_EQ(table.repeats.size(), 2u);
  EXPECT_EQ(table.repeats[0].sequence, "ABCD");
  EXPECT_EQ(table.repeats[0].offsets, (std::vector<std::size_t>{0, 6}));
  EXPECT_EQ(table.repeats[0].distances, (std::vector<std::size_t>{6}));
  EXPECT_EQ(table.repeats[1].sequence, "ABC");
  EXPECT_EQ(table.repeats[1].distances, (std::vector<std::size_t>{12}));
  // 6 and 12 are both divided by 2, 3 and 6; 12 alone by 4 and 12.
  const std::vector<std::size_t> expected = {0, 0, 2, 2, 1, 0, 2, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(table.divisor_counts, expected);
}

TEST(ColumnsTest, CountsPerColumnAndTheShiftThatFitsTheLanguage) {
  // A German-looking column (E, N, I, S, R, A, T ...) enciphered with key
  // letter K: its best fit is K; counts are in code alphabet order.
  const std::string plain = "EEEEEEENNNNNIIIISSSRRRAAATTDHU";
  std::string cipher;
  Transformer(StandardPair(), "K", Direction::kEncrypt).Append(plain, cipher);
  const std::vector<ColumnTable> columns = Columns(cipher, StandardPair(), Language::kGerman, 1);
  ASSERT_EQ(columns.size(), 1u);
  EXPECT_EQ(columns[0].letters, plain.size());
  EXPECT_EQ(columns[0].counts['E' + 10 - 'A'], 7u);  // E under K is O
  ASSERT_FALSE(columns[0].best.empty());
  EXPECT_EQ(columns[0].best[0].key_char, 'K');
  EXPECT_LE(columns[0].best[0].chi_squared, columns[0].best[1].chi_squared);

  // Two columns of ABAB: A and B each, every character counted once.
  const std::vector<ColumnTable> two = Columns("ABAB", StandardPair(), Language::kGerman, 2);
  EXPECT_EQ(two[0].counts[0], 2u);
  EXPECT_EQ(two[1].counts[1], 2u);
}

TEST(ShuffleTest, SearchBuildsEveryPairExactlyAsTheEngine) {
  for (const std::string_view base : {kStandardSet, ExtendedSet()}) {
    for (std::int32_t number : {0, 1, -815, 2003, 2147483647, -2147483647 - 1, 123456789}) {
      Generator generator;
      const AlphabetPair pair = RandomPair(generator, base, number);
      std::uint32_t state = static_cast<std::uint32_t>(number);
      std::uint8_t plain[128], code[128];
      ShufflePlaces(state, static_cast<std::uint32_t>(base.size()), plain);
      ShufflePlaces(state, static_cast<std::uint32_t>(base.size()), code);
      std::string plain_text, code_text;
      for (std::size_t i = 0; i < base.size(); ++i) {
        plain_text.push_back(base[plain[i]]);
        code_text.push_back(base[code[i]]);
      }
      EXPECT_EQ(plain_text, pair.plain) << number;
      EXPECT_EQ(code_text, pair.code) << number;
      EXPECT_EQ(state, generator.state()) << number;
      EXPECT_EQ(StateAfterPair(number, static_cast<std::uint32_t>(base.size())), generator.state());
    }
  }
}

// The pairs built from blocks of draws (a range's scan) against the
// engine's one draw after another: every size a block can end in the
// middle of, and enough start numbers that some alphabets take hundreds
// of draws (their tails cross many blocks).
TEST(ShuffleTest, PairsFromBlocksOfDrawsAreTheEnginesPairs) {
  for (const std::uint32_t m : {1u, 2u, 26u, 32u, 33u, 64u}) {
    for (std::uint32_t k = 0; k < 60000; ++k) {
      const std::uint32_t number = k * 71993u + m;
      std::uint32_t state = number;
      std::uint8_t plain[65], code[65], block_plain[65], block_code[65];
      ShufflePlaces(state, m, plain);
      ShufflePlaces(state, m, code);
      internal::ShufflePairPlaces(number, m, block_plain, block_code);
      ASSERT_EQ(std::memcmp(plain, block_plain, m), 0) << m << " " << number;
      ASSERT_EQ(std::memcmp(code, block_code, m), 0) << m << " " << number;
    }
  }
}

// The pairs of 64 start numbers built side by side (a range's scan of the
// standard set) against the engine's one draw after another: sizes of
// base set up to the most the lanes take and beyond, batches across the
// wrap at 2^32, and enough batches that some lanes draw for hundreds of
// steps after the others are done. With the lanes cut short after one or
// three blocks of steps, most or some lanes are finished one by one.
// Every kind of lanes this processor has (AVX-512, AVX2, none), each
// with its own draw, packs, turn and squeeze.
TEST(ShuffleTest, PairsBuiltInLanesAreTheEnginesPairs) {
  using internal::kLanePlaces;
  using internal::kPairLanes;
  using internal::PairLanes;
  for (const PairLanes kind : {PairLanes::kNone, PairLanes::kAvx2, PairLanes::kAvx512}) {
    if (kind > internal::WidestPairLanes()) continue;
    const int lanes_kind = static_cast<int>(kind);
    for (const int blocks : {1, 3, internal::kLaneBlocks}) {
      for (const std::uint32_t m : {1u, 2u, 3u, 7u, 16u, 25u, 26u, 27u, 31u}) {
        const std::uint32_t batches = blocks < internal::kLaneBlocks ? 300 : m == 26 ? 20000 : 2000;
        for (std::uint32_t k = 0; k < batches; ++k) {
          const std::uint32_t first = k == 0 ? 0xFFFFFFE7u : k * 2654435761u + m;
          alignas(64) std::uint8_t lanes[kPairLanes][kLanePlaces];
          internal::LanePairPlaces(first, m, lanes, blocks, kind);
          for (int lane = 0; lane < kPairLanes; ++lane) {
            const std::uint32_t number = first + static_cast<std::uint32_t>(lane);
            std::uint32_t state = number;
            std::uint8_t plain[32], code[32];
            ShufflePlaces(state, m, plain);
            ShufflePlaces(state, m, code);
            ASSERT_EQ(std::memcmp(plain, lanes[lane], m), 0)
                << lanes_kind << " " << blocks << " " << m << " " << number;
            ASSERT_EQ(std::memcmp(code, lanes[lane] + m, m), 0)
                << lanes_kind << " " << blocks << " " << m << " " << number;
          }
        }
      }
    }
    // A stream hands a lane that is done the next start number: every start
    // number of a run comes once, whatever the run's length against the 64
    // lanes (fewer, a few more, many), across the wrap at 2^32, with lanes
    // cut short and built one by one, and with the lanes' places kept from
    // one call to the next.
    for (const int blocks : {1, 3, internal::kLaneBlocks}) {
      for (const std::uint32_t m : {1u, 2u, 7u, 24u, 25u, 26u, 27u}) {
        for (const auto& [first, count] :
             {std::pair{0xFFFFFF00u, std::uint64_t{3000}}, std::pair{77u, std::uint64_t{1}},
              std::pair{5u, std::uint64_t{63}}, std::pair{64u, std::uint64_t{65}},
              std::pair{0xFFFFFFF0u, std::uint64_t{200}}}) {
          internal::PairStream stream(first, count, m, blocks, kind);
          std::vector<std::uint32_t> at(internal::PairStream::kRoom), numbers(internal::PairStream::kRoom);
          std::vector<bool> seen(count, false);
          for (int made = stream.Next(at.data(), numbers.data()); made > 0;
               made = stream.Next(at.data(), numbers.data())) {
            for (int k = 0; k < made; ++k) {
              const std::uint32_t number = numbers[k];
              const std::uint64_t offset = number - first;
              ASSERT_LT(offset, count) << lanes_kind << " " << blocks << " " << m << " " << number;
              ASSERT_FALSE(seen[offset]) << lanes_kind << " " << blocks << " " << m << " " << number;
              seen[offset] = true;
              std::uint32_t state = number;
              std::uint8_t plain[32], code[32];
              ShufflePlaces(state, m, plain);
              ShufflePlaces(state, m, code);
              ASSERT_EQ(std::memcmp(plain, stream.Places(at[k]), m), 0)
                  << lanes_kind << " " << blocks << " " << m << " " << number;
              ASSERT_EQ(std::memcmp(code, stream.Places(at[k]) + m, m), 0)
                  << lanes_kind << " " << blocks << " " << m << " " << number;
            }
          }
          EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0)
              << lanes_kind << " " << blocks << " " << m << " " << first;
          // The lanes must do the work themselves: building a stuck lane's
          // pair alone keeps every pair right, so a lane that never ends
          // its pair shows only here. With all 16 blocks a pair of 26
          // places runs out of them about once in ten million; cut short
          // after one block, nearly every pair of 26 is built alone.
          if (kind != PairLanes::kNone && m <= 26 && blocks == internal::kLaneBlocks) {
            EXPECT_EQ(stream.built_alone, 0u) << lanes_kind << " " << m << " " << first;
          }
          if (kind != PairLanes::kNone && m == 26 && blocks == 1 && count == 3000) {
            EXPECT_GT(stream.built_alone, count / 2) << lanes_kind << " " << first;
          }
        }
      }
    }
  }
}

// The quick stage's reductions against lane-by-lane loops: every count of
// shifts around the halves the folds work in, with the largest values put
// in the lanes that are not shifts (which must not count) and at the
// edges of the halves.
TEST(LanesTest, MaxOfLanesAndSumOfMaximaReadOnlyTheShifts) {
  std::mt19937 random(29);
  std::uniform_int_distribution<int> value(-32000, 0);
  for (const int n : {1, 2, 7, 15, 16, 17, 26, 31, 32}) {
    for (int trial = 0; trial < 200; ++trial) {
      internal::Words32 a, b;
      for (int u = 0; u < internal::kVectorLanes; ++u) {
        a[u] = static_cast<std::int16_t>(u < n ? value(random) : 1000 + u);
        b[u] = static_cast<std::int16_t>(u < n ? value(random) : 2000 + u);
      }
      if (trial % 4 == 1) a[n - 1] = 0;
      if (trial % 4 == 2 && n > 16) b[16] = 0;
      if (trial % 4 == 3) b[0] = INT16_MIN + 1;
      int max_a = INT16_MIN, max_b = INT16_MIN;
      for (int u = 0; u < n; ++u) {
        max_a = std::max<int>(max_a, a[u]);
        max_b = std::max<int>(max_b, b[u]);
      }
      ASSERT_EQ(internal::MaxOfLanes(a, n), max_a) << n << " " << trial;
      ASSERT_EQ(internal::SumOfMaxima(a, b, n), max_a + max_b) << n << " " << trial;
      // The same rows as two halves of 16 lanes.
      std::int16_t lanes_a[internal::kVectorLanes], lanes_b[internal::kVectorLanes];
      internal::Store(lanes_a, a);
      internal::Store(lanes_b, b);
      internal::WordHalves ha, hb;
      internal::Load(ha, lanes_a);
      internal::Load(hb, lanes_b);
      ASSERT_EQ(internal::MaxOfLanes(ha, n), max_a) << "halves " << n << " " << trial;
      ASSERT_EQ(internal::SumOfMaxima(ha, hb, n), max_a + max_b) << "halves " << n << " " << trial;
    }
  }
}

// A row's move to the front, in one vector and in two halves, against a
// lane-by-lane loop: from every position, across the halves' border.
TEST(LanesTest, MovingToTheFrontShiftsTheLanesUpToTheMovedOne) {
  std::mt19937 random(31);
  std::uniform_int_distribution<int> value(-32000, 32000);
  for (int from = 0; from < internal::kVectorLanes; ++from) {
    std::int16_t lanes[internal::kVectorLanes];
    for (std::int16_t& lane : lanes) lane = static_cast<std::int16_t>(value(random));
    const auto front = static_cast<std::int16_t>(value(random));
    std::int16_t expected[internal::kVectorLanes];
    for (int u = 0; u < internal::kVectorLanes; ++u) {
      expected[u] = u == 0 ? front : u <= from ? lanes[u - 1] : lanes[u];
    }
    internal::Words32 whole;
    internal::WordHalves halves;
    internal::Load(whole, lanes);
    internal::Load(halves, lanes);
    internal::MoveUpToFront(whole, front, from);
    internal::MoveUpToFront(halves, front, from);
    std::int16_t from_whole[internal::kVectorLanes], from_halves[internal::kVectorLanes];
    internal::Store(from_whole, whole);
    internal::Store(from_halves, halves);
    for (int u = 0; u < internal::kVectorLanes; ++u) {
      ASSERT_EQ(from_whole[u], expected[u]) << "from " << from << ", lane " << u;
      ASSERT_EQ(from_halves[u], expected[u]) << "halves, from " << from << ", lane " << u;
    }
  }
}

// Both sizes of the sweep: 128 places moved as whole arrays, 32 in
// vector registers (the standard set's scan).
template <int Capacity>
void ExpectSweepGivesEachPair(std::uint32_t m) {
  internal::PairSweepOf<Capacity> sweep(0x89ABCDEFu, m);
  for (int step = 0; step < 3000; ++step) {
    std::uint32_t state = sweep.seed();
    std::uint8_t plain[128], code[128];
    ShufflePlaces(state, m, plain);
    ShufflePlaces(state, m, code);
    ASSERT_EQ(std::memcmp(plain, sweep.plain(), m), 0) << Capacity << "/" << m << " step " << step;
    ASSERT_EQ(std::memcmp(code, sweep.code(), m), 0) << Capacity << "/" << m << " step " << step;
    for (std::uint32_t i = 0; i < m; ++i) ASSERT_EQ(sweep.code_place_of()[code[i]], i);
    const std::uint32_t seed = sweep.seed();
    sweep.Back();
    // What Back reports of the plain alphabet's move: the place drawn by
    // the state it went back from, taken from where it stood.
    ASSERT_EQ(sweep.moved_place(), DrawnValue(seed, m));
    ASSERT_EQ(sweep.moved_from(), std::find(plain, plain + m, sweep.moved_place()) - plain);
  }
  EXPECT_EQ(sweep.seed(), JumpState(0x89ABCDEFu, (std::uint64_t{1} << 32) - 3000));
}

TEST(ShuffleTest, SweepInTheGeneratorsOrderGivesEachStartNumbersPair) {
  ExpectSweepGivesEachPair<128>(26);
  ExpectSweepGivesEachPair<128>(104);
  ExpectSweepGivesEachPair<32>(26);
  ExpectSweepGivesEachPair<32>(32);  // every lane in use
}

TEST(ScoreTest, LanguageScoresAboveItsCipherAndDecipherUndoesEncrypt) {
  const std::string plain = "DIE SCHLUESSEL WERDEN BEIM START DES PROGRAMMS AUS DER UHRZEIT ERZEUGT";
  std::string cipher;
  Transformer(StandardPair(), "LEHRER", Direction::kEncrypt).Append(plain, cipher);
  EXPECT_EQ(Decipher(cipher, StandardPair(), "LEHRER"), plain);
  const double german = ScorePlainText(plain, AlphabetMode::kStandardNormal, Language::kGerman);
  EXPECT_GT(german, ScorePlainText(cipher, AlphabetMode::kStandardNormal, Language::kGerman) + 1.0);
  EXPECT_GT(german, ScorePlainText(plain, AlphabetMode::kStandardNormal, Language::kEnglish));
  EXPECT_EQ(ScorePlainText("", AlphabetMode::kStandardNormal, Language::kGerman),
            -std::numeric_limits<double>::infinity());
}

TEST(ReadCodeTextTest, TakesTheLastLineOnlyWhenItParsesInStandardRandom) {
  constexpr auto kStandardRandom = AlphabetMode::kStandardRandom;
  struct Case {
    const char* text;
    AlphabetMode mode;
    std::optional<std::int32_t> typed;
    const char* rest;
    std::optional<std::int32_t> number;
    bool from_last_line;
    const char* why;
  };
  const Case cases[] = {
      {"ABC\r\n-815\r\n", kStandardRandom, std::nullopt, "ABC\r\n", -815, true, "the line Start writes"},
      {"ABC\r\n$FF", kStandardRandom, std::nullopt, "ABC\r\n", 255, true, "hexadecimal, no break at the end"},
      {"4711\r\n", kStandardRandom, std::nullopt, "", 4711, true, "the number alone"},
      {"ABC\r\nXYZ\r\n", kStandardRandom, std::nullopt, "ABC\r\nXYZ\r\n", std::nullopt, false,
       "not an integer: text unchanged"},
      {"ABC\r\n 12 \r\n", kStandardRandom, std::nullopt, "ABC\r\n 12 \r\n", std::nullopt, false,
       "trailing blank fails as when typed"},
      {"", kStandardRandom, std::nullopt, "", std::nullopt, false, "empty text"},
      {"ABC\r\n-815\r\n", kStandardRandom, 7, "ABC\r\n", 7, false, "a typed number wins; the line still goes"},
      {"ABC\r\n-815\r\n", AlphabetMode::kExtendedRandom, std::nullopt, "ABC\r\n-815\r\n", std::nullopt, false,
       "only Standard zufällig writes the line: here it is cipher text"},
      {"ABC\r\nXYZ\r\n", kStandardRandom, 7, "ABC\r\nXYZ\r\n", 7, false, "typed number, no line to split"},
  };
  for (const Case& c : cases) {
    const CodeText code = ReadCodeText(c.text, c.mode, c.typed);
    EXPECT_EQ(code.text, c.rest) << c.why;
    EXPECT_EQ(code.start_number, c.number) << c.why;
    EXPECT_EQ(code.from_last_line, c.from_last_line) << c.why;
  }
}

}  // namespace
}  // namespace tessaplex::analysis
