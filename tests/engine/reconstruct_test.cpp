// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/reconstruct.h"

#include <gtest/gtest.h>

#include "engine/defaults.h"
#include "engine/random.h"
#include "engine/vigenere.h"

namespace tessaplex {
namespace {

// Recovers the key from a plain text and its cipher with ReconstructKey and checks it against
// known keys and against Transform. The result is as long as the text: the ten letters of the
// sample word come back once in full, then the first seven again, for 17 characters.
TEST(ReconstructTest, SampleGivesTheKeyRepeatedToTheTextLength) {
  EXPECT_EQ(ReconstructKey(kSamplePlainText, "UDUIGYVNAELWVOTPF", StandardPair()), "SPRACHBAUMSPRACHB");
}

TEST(ReconstructTest, KeepsNonAlphabetCharactersInPlace) {
  const std::string plain = "AB CD";
  // The cipher is "XZ BA": C meets Z and D meets X, as the blank takes no key turn.
  const std::string cipher = Transform({plain}, "XYZ", StandardPair(), Direction::kEncrypt)[0];
  // The key runs on across the blank from where it stopped before it.
  EXPECT_EQ(ReconstructKey(plain, cipher, StandardPair()), "XY ZX");
}

TEST(ReconstructTest, LengthsDifferIsAFailure) {
  EXPECT_FALSE(ReconstructKey("ABC", "AB", StandardPair()).has_value());
  // 17 characters against 21: a start number left on the cipher counts as text.
  EXPECT_FALSE(ReconstructKey("CODIERUNGSTHEORIE", "UDUIGYVNAELWVOTPF-815", StandardPair()).has_value());
}

TEST(ReconstructTest, CipherCharacterOutsideTheCodeAlphabetStillGivesACharacter) {
  // q = 0: position n - p + 1 of the code alphabet; for "C" (p = 3) that is "X".
  EXPECT_EQ(ReconstructKey("C", "c", StandardPair()), "X");
}

TEST(ReconstructTest, RebuiltKeyEncryptsToTheSameCipherInEveryMode) {
  Generator generator;
  const AlphabetPair pairs[] = {StandardPair(), ExtendedPair(), RandomPair(generator, kStandardSet, 77),
                                RandomPair(generator, ExtendedSet(), -2147483647 - 1)};
  for (const auto& pair : pairs) {
    const std::string plain = pair.plain + pair.plain.substr(3) + pair.plain.substr(0, 5);
    const std::string cipher = Transform({plain}, "Tessaplex", pair, Direction::kEncrypt)[0];
    const auto key = ReconstructKey(plain, cipher, pair);
    ASSERT_TRUE(key.has_value());
    // The ciphers are compared, not the keys: the lower-case letters of the key lie outside the
    // standard code alphabet and shift nothing, so the rebuilt key can hold other characters
    // there.
    EXPECT_EQ(Transform({plain}, *key, pair, Direction::kEncrypt)[0], cipher);
  }
}

}  // namespace
}  // namespace tessaplex
