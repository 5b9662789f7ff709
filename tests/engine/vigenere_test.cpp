// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/vigenere.h"

#include <gtest/gtest.h>

#include "engine/defaults.h"
#include "engine/random.h"

namespace tessaplex {
namespace {

using Lines = std::vector<std::string>;
constexpr auto kEnc = Direction::kEncrypt;
constexpr auto kDec = Direction::kDecrypt;

// The sample text under the sample key word: C+S=U, O+P=D, ... the key
// starting again after its tenth letter.
constexpr std::string_view kSampleCipher = "UDUIGYVNAELWVOTPF";

TEST(VigenereTest, SampleTextEncryptsAndDecrypts) {
  const Lines cipher = Transform({std::string(kSamplePlainText)}, kSampleKeyWord, StandardPair(), kEnc);
  ASSERT_EQ(cipher, Lines{std::string(kSampleCipher)});
  EXPECT_EQ(Transform(cipher, kSampleKeyWord, StandardPair(), kDec), Lines{std::string(kSamplePlainText)});
}

TEST(VigenereTest, KeyCursorRunsOnAcrossLineEnds) {
  const Lines split = Transform({"CODIE", "RUNGSTHEORIE"}, kSampleKeyWord, StandardPair(), kEnc);
  EXPECT_EQ(split, (Lines{"UDUIG", "YVNAELWVOTPF"}));
}

TEST(VigenereTest, StandardPairCases) {
  struct Case {
    std::string text, key, expected;
    const char* why;
  };
  const Case cases[] = {
      {"abc 123", "XYZ", "abc 123", "nothing in the alphabet: copied, no key used"},
      {"AB CD", "BC", "BD DF", "blank copied and does not take a key turn"},
      {"HALLO", "A", "HALLO", "first code character as key: no shift"},
      {"HALLO", "xyz", "HALLO", "key outside the code alphabet: no shift"},
      {"AAAA", "B C", "BACB", "a blank in the key takes its turn and shifts nothing"},
      {"AB", "BCDEFG", "BD", "a longer key uses only its first characters"},
      {"", "KEY", "", "empty line gives empty line"},
      {"Z", "B", "A", "shift wraps at the end of the alphabet"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Transform({c.text}, c.key, StandardPair(), kEnc), Lines{c.expected}) << c.why;
  }
}

TEST(VigenereTest, ExtendedPairEncryptsTheBlank) {
  const Lines out = Transform({"A B"}, "B", ExtendedPair(), kEnc);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].size(), 3u);
  EXPECT_NE(out[0][1], ' ');
  // A blank key character shifts like any other with the extended pair.
  EXPECT_NE(Transform({"A"}, " ", ExtendedPair(), kEnc), Lines{"A"});
}

TEST(VigenereTest, DecryptInvertsEncryptInEveryMode) {
  const std::string text = "Hallo Welt! \xC4rger \xFC\x62\x65r 42 \x80 und \xA7 7\x01\xFF";
  const std::string key = "Schl\xFCssel mit Leerzeichen";
  Generator generator;
  const AlphabetPair pairs[] = {
      StandardPair(),
      ExtendedPair(),
      RandomPair(generator, kStandardSet, -815),
      RandomPair(generator, ExtendedSet(), 123456),
  };
  for (const auto& pair : pairs) {
    const Lines cipher = Transform({text, "", text}, key, pair, kEnc);
    EXPECT_EQ(Transform(cipher, key, pair, kDec), (Lines{text, "", text})) << pair.plain;
  }
}

TEST(VigenereTest, RandomPairMatchesTheReferenceCipher) {
  // Worked out independently from the generator's definition; a copy of
  // the program anywhere must produce exactly this.
  Generator generator;
  const AlphabetPair pair = RandomPair(generator, kStandardSet, -815);
  EXPECT_EQ(Transform({std::string(kSamplePlainText)}, kSampleKeyWord, pair, kEnc), Lines{"AHPPSWDDLHIUQEOSO"});
}

TEST(VigenereTest, KeyCursorWrapsRightOverLongTexts) {
  // "A" encrypts to the key character itself (or stays "A" for a key
  // character outside the alphabet), so the output shows which key
  // character each letter used. The text is longer than the pieces the
  // transform works in, the keys are shorter and longer than those pieces,
  // and the text is handed over in uneven parts.
  for (const int key_length : {7, 301}) {
    std::string key;
    for (int i = 0; i < key_length; ++i) key += i % 5 == 4 ? ' ' : static_cast<char>('B' + i % 25);
    std::string text, expected;
    for (std::size_t i = 0; i < 1500; ++i) {
      const char k = key[i % key.size()];
      text += "Aa";
      expected += k == ' ' ? 'A' : k;
      expected += 'a';
    }
    Transformer transformer(StandardPair(), key, kEnc);
    std::string out;
    for (std::size_t at = 0, part = 1; at < text.size(); at += part, part = part * 3 % 509 + 1) {
      transformer.Append(std::string_view(text).substr(at, part), out);
    }
    EXPECT_EQ(out, expected) << "key length " << key_length;
  }
}

TEST(VigenereTest, EmptyKeyIsRejected) { EXPECT_THROW(Transformer(StandardPair(), "", kEnc), std::invalid_argument); }

TEST(StartOutputTest, FollowsTheFieldLineRules) {
  struct Case {
    std::string input;
    const std::string* start_number;
    std::string expected;
    const char* why;
  };
  const std::string number = "-815";
  const std::string empty;
  const Case cases[] = {
      {"", nullptr, "", "no lines, no output"},
      {"\r\n", nullptr, "\r\n", "one empty line"},
      {"\r\n", &number, "\r\n-815\r\n", "empty line, then the start number line"},
      {"CODIERUNGSTHEORIE\r\n", nullptr, "UDUIGYVNAELWVOTPF\r\n", "sample, 19 bytes"},
      {"CODIERUNGSTHEORIE", nullptr, "UDUIGYVNAELWVOTPF\r\n", "no final break in the input"},
      {"CODIE\r\nRUNGSTHEORIE\r\n", nullptr, "UDUIG\r\nYVNAELWVOTPF\r\n", "cursor across lines"},
      {"A\r\n\r\nA", &empty, "S\r\n\r\nP\r\n\r\n", "empty start number adds an empty line"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StartOutput(c.input, kSampleKeyWord, StandardPair(), kEnc, c.start_number), c.expected) << c.why;
  }
}

TEST(StartOutputTest, PiecesOfAnySizeGiveTheSameCodeFile) {
  // The command-line tool streams its input in blocks; every cut, through
  // a CR LF pair too, must give the window's output.
  const std::string number = "-815";
  for (const std::string input : {"CODIE\r\nRUNGS\r\n", "AB\r\nC", "A\r", "\r\n\r\n"}) {
    const std::string whole = StartOutput(input, kSampleKeyWord, StandardPair(), kEnc, &number);
    for (std::size_t cut = 0; cut <= input.size(); ++cut) {
      StartOutputStream stream(StandardPair(), kSampleKeyWord, kEnc, &number);
      std::string out;
      stream.Append(std::string_view(input).substr(0, cut), out);
      for (const char c : input.substr(cut)) stream.Append(std::string_view(&c, 1), out);
      stream.Finish(out);
      EXPECT_EQ(out, whole) << "cut after " << cut << " of " << input.size();
    }
  }
}

}  // namespace
}  // namespace tessaplex
