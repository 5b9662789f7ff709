// SPDX-License-Identifier: GPL-3.0-or-later
// The model loader: a model file that is not what make_models.py writes is
// refused with the model's name, never read as an empty or a torn model.
#include "analysis/language_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaplex::analysis::internal {
namespace {

// Writes the value low byte first whatever the host's byte order. It overwrites bytes already
// there and never grows the vector, so the caller must keep at + 4 within its size.
void PutU32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// A well-formed model of 3 symbols and order 2: a 20-byte header, 2 shares, 9 costs.
std::vector<unsigned char> SmallModel() {
  // 37 bytes in all: the shares number one less than the symbols, and the costs cover each window
  // of two symbols, 3 * 3 = 9.
  std::vector<unsigned char> bytes(20 + 2 * 4 + 9, 0);
  std::memcpy(bytes.data(), "TXLM", 4);
  PutU32(bytes, 4, 1);
  PutU32(bytes, 8, 3);
  PutU32(bytes, 12, 2);
  PutU32(bytes, 16, 16);
  const float shares[2] = {0.25f, 0.75f};
  // Copied in the host's own byte order, unlike the header fields, which PutU32 lays out byte by
  // byte.
  std::memcpy(bytes.data() + 20, shares, sizeof shares);
  // Each cost is ten times its index, so a cost read back tells which window was looked up.
  for (std::size_t i = 0; i < 9; ++i) bytes[28 + i] = static_cast<unsigned char>(i * 10);
  return bytes;
}

TEST(LanguageModelLoader, ReadsAWellFormedModel) {
  const std::vector<unsigned char> bytes = SmallModel();
  const LanguageModel model = OpenModel("small", bytes);
  EXPECT_EQ(model.symbols, 3);
  EXPECT_EQ(model.order, 2);
  EXPECT_EQ(model.scale, 16);
  ASSERT_EQ(model.frequencies.size(), 2u);
  EXPECT_FLOAT_EQ(model.frequencies[1], 0.75f);
  // The first symbol weighs most: 2 * 3 + 1 = 7 gives cost 70, while the reverse order would give
  // 1 * 3 + 2 = 5 and cost 50.
  const std::uint8_t window[2] = {2, 1};  // index 2 * 3 + 1
  EXPECT_EQ(model.WindowCost(window), 70u);
}

TEST(LanguageModelLoader, RefusesWhatIsNoModel) {
  struct Case {
    const char* reason;
    void (*spoil)(std::vector<unsigned char>&);
  };
  // Each case spoils one property of a model that otherwise loads. Order 3, for instance, asks for
  // 27 costs, 55 bytes in all, where 37 are there.
  const Case cases[] = {
      {"empty bytes", [](std::vector<unsigned char>& b) { b.clear(); }},
      {"shorter than its header", [](std::vector<unsigned char>& b) { b.resize(12); }},
      {"another magic", [](std::vector<unsigned char>& b) { b[0] = 'X'; }},
      {"another version", [](std::vector<unsigned char>& b) { PutU32(b, 4, 2); }},
      {"a single symbol has no letters", [](std::vector<unsigned char>& b) { PutU32(b, 8, 1); }},
      {"order 0", [](std::vector<unsigned char>& b) { PutU32(b, 12, 0); }},
      {"scale 0 would divide by zero", [](std::vector<unsigned char>& b) { PutU32(b, 16, 0); }},
      {"costs cut short", [](std::vector<unsigned char>& b) { b.pop_back(); }},
      {"a byte more than the sizes say", [](std::vector<unsigned char>& b) { b.push_back(0); }},
      {"a larger order than the bytes hold", [](std::vector<unsigned char>& b) { PutU32(b, 12, 3); }},
      {"a huge order must not overflow the count",
       [](std::vector<unsigned char>& b) {
         // 256 to the power of 8 is 2^64, which wraps to 0 in a 64-bit count.
         PutU32(b, 8, 256);
         PutU32(b, 12, 8);
       }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one case's damage does not reach the next.
    std::vector<unsigned char> bytes = SmallModel();
    c.spoil(bytes);
    try {
      static_cast<void>(OpenModel("de_test", bytes));
      // Reached only when OpenModel returns. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted: " << c.reason;
    } catch (const std::logic_error& error) {
      // The name passed in must appear in the message, so that a refusal tells which model is bad.
      EXPECT_NE(std::string(error.what()).find("de_test"), std::string::npos) << c.reason << ": " << error.what();
    }
  }
}

TEST(LanguageModelLoader, TheBuiltInModelsLoad) {
  for (Language language : {Language::kGerman, Language::kEnglish}) {
    for (SymbolSet set : {SymbolSet::kStandard, SymbolSet::kExtended}) {
      const LanguageModel& model = Model(language, set);
      // One symbol has no share of its own, as in the small model with 3 symbols and 2 shares.
      EXPECT_EQ(model.frequencies.size(), static_cast<std::size_t>(model.symbols - 1));
      EXPECT_NE(model.costs, nullptr);
    }
    // The capitals model of mixed case is laid out as the standard model,
    // or the search could not weigh its windows beside the others'.
    const LanguageModel& capitals = CapitalsModel(language);
    const LanguageModel& standard = Model(language, SymbolSet::kStandard);
    EXPECT_EQ(capitals.symbols, standard.symbols);
    EXPECT_EQ(capitals.order, standard.order);
    EXPECT_EQ(capitals.scale, standard.scale);
    // Compares the pointers, not the costs: the capitals need a table of their own, not the
    // standard one handed out again.
    EXPECT_NE(capitals.costs, standard.costs);
  }
}

}  // namespace
}  // namespace tessaplex::analysis::internal
