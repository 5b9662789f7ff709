// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/chosen_key.h"

#include <algorithm>

#include "windows/key_columns.h"

namespace tessaplex {
// Holds the key on show, its chosen position and, for a generated key, the generator state, all
// read against one shared analysis result. Key and position change only through Set, so the
// position is a valid index whenever the key is not empty. Until Reset has supplied a result, the
// Take methods and Step return false. While a generator state is held, Column gives null, which
// also turns off Step and TakeBestFit.
void ChosenKey::Reset(std::shared_ptr<const AnalyseFound> found) {
  found_ = std::move(found);
  generator_state_.reset();
  Set(std::string(), 0);
}

bool ChosenKey::TakeRanked(std::size_t index) {
  if (!found_ || index >= found_->result.keys.size()) return false;
  const analysis::RankedKey& ranked = found_->result.keys[index];
  generator_state_ = ranked.generator_state;
  Set(ranked.key, 0);
  return true;
}

bool ChosenKey::TakeLength(int length) {
  if (!found_ || !found_->pair_known || length < 1 || length > static_cast<int>(found_->columns.size())) return false;
  // Without this, a state left by a generated key would keep Column null for the new key.
  generator_state_.reset();
  Set(BestLettersKey(found_->columns[static_cast<std::size_t>(length) - 1]), 0);
  return true;
}

void ChosenKey::Choose(int position) { Set(key_, position); }

bool ChosenKey::Step(int position, int step) {
  if (!HasColumns() || position < 0 || position >= static_cast<int>(key_.size())) return false;
  std::string key = key_;
  char& letter = key[static_cast<std::size_t>(position)];
  letter = StepInAlphabet(found_->result.pair.code, letter, step);
  Set(std::move(key), position);
  return true;
}

bool ChosenKey::TakeBestFit(std::size_t index) {
  const analysis::ColumnTable* column = Column();
  if (column == nullptr || index >= column->best.size()) return false;
  std::string key = key_;
  key[static_cast<std::size_t>(position_)] = column->best[index].key_char;
  Set(std::move(key), position_);
  return true;
}

const analysis::ColumnTable* ChosenKey::Column() const {
  if (!found_ || key_.empty() || generator_state_ || key_.size() > found_->columns.size()) return nullptr;
  // The key's length picks the table: with 5 characters and position 2 this is columns[4][2].
  return &found_->columns[key_.size() - 1][static_cast<std::size_t>(position_)];
}

std::string ChosenKey::KeyForWholeText() const {
  if (!found_ || key_.empty()) return key_;
  analysis::RankedKey taken;
  taken.key = key_;
  taken.generator_state = generator_state_;
  return analysis::KeyForWholeText(found_->result, taken);
}

void ChosenKey::Set(std::string key, int position) {
  key_ = std::move(key);
  // The empty key is handled apart because std::clamp must not get an upper bound of -1 below its
  // lower bound of 0.
  position_ = key_.empty() ? 0 : std::clamp(position, 0, static_cast<int>(key_.size()) - 1);
}

}  // namespace tessaplex
