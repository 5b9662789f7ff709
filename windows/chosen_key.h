// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key the analysis window shows and the user edits: a key the search
// ranked, or one put together column by column, with its chosen position.
// Every change keeps the key's characters in the found pair's code
// alphabet. No Qt.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "windows/analyse_job.h"

namespace tessaplex {

class ChosenKey {
 public:
  // Starts over on `found` (null: nothing found) with no key.
  void Reset(std::shared_ptr<const AnalyseFound> found);
  // Takes the ranked key `index` of the found result; false (nothing
  // changes) when there is none.
  bool TakeRanked(std::size_t index);
  // Takes the key of each column's best letter for `length`; false when
  // the columns of that length are not there.
  bool TakeLength(int length);
  // Chooses `position`, moved into the key.
  void Choose(int position);
  // Steps the letter at `position` (chosen too) `step` places on in the
  // code alphabet; false when the key has no columns or no such position.
  bool Step(int position, int step);
  // Puts the best fit `index` of the chosen column in its place; false
  // when the key has no columns or the column no such fit.
  bool TakeBestFit(std::size_t index);

  [[nodiscard]] const std::string& key() const { return key_; }
  [[nodiscard]] int position() const { return position_; }
  // Whether the key was made by "generieren": it has no columns.
  [[nodiscard]] bool generated() const { return generator_state_.has_value(); }
  // The column of the chosen position when the key has columns (a typed
  // key of a length whose columns are there), else null.
  [[nodiscard]] const analysis::ColumnTable* Column() const;
  [[nodiscard]] bool HasColumns() const { return Column() != nullptr; }

  // The key for the whole text, by the library's rule
  // (analysis::KeyForWholeText): a generated key may be drawn on.
  [[nodiscard]] std::string KeyForWholeText() const;

 private:
  void Set(std::string key, int position);

  std::shared_ptr<const AnalyseFound> found_;
  std::string key_;
  int position_ = 0;
  std::optional<std::uint32_t> generator_state_;  // of a generated key
};

}  // namespace tessaplex
