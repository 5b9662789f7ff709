// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Spalten page of the analysis window: the key strip, the chart of the
// chosen column deciphered with its key letter beside the language's
// letter shares, and buttons for the column's best fitting letters. It
// shows what it is given and reports the user's wishes; its owner changes
// the key.

#include <QStringList>
#include <QWidget>
#include <memory>
#include <string_view>
#include <vector>

#include "analysis/analysis.h"

class QPushButton;

namespace Ui {
class ColumnPage;
}

namespace tessaplex {

class ColumnChart;

// A character as a chart, a button or the key strip shows it: the blank
// of the extended alphabet as a visible sign.
[[nodiscard]] QString ShownCharacter(char c);

class ColumnPage : public QWidget {
  Q_OBJECT

 public:
  explicit ColumnPage(QWidget* parent = nullptr);
  ~ColumnPage() override;

  // Shows the characters of pair.plain (the language's most frequent of a
  // long alphabet) with the letter shares of `language`; an empty pair
  // shows none.
  void SetAlphabet(const AlphabetPair& pair, analysis::Language language);
  // Shows `key` with `position` chosen and `column`, the column of that
  // position. Without a column (null) the strip and the buttons are empty
  // and the chart shows the language alone, titled for a `generated` key.
  void ShowKey(std::string_view key, int position, const analysis::ColumnTable* column, bool generated);

 signals:
  // The user chose another position in the strip.
  void positionChosen(int position);
  // The user asked for the letter `step` places on (+1 or -1) at `position`.
  void letterStepped(int position, int step);
  // The user clicked the best fit `index` of the column shown.
  void bestFitChosen(int index);

 private:
  std::unique_ptr<Ui::ColumnPage> ui;
  std::unique_ptr<ColumnChart> chart_;
  std::vector<QPushButton*> best_fits_;
  AlphabetPair pair_;
  std::vector<double> language_shares_;  // of the whole plain alphabet
  std::vector<std::size_t> places_;      // of the plain alphabet that the chart shows
  QStringList letters_;                  // their labels
};

}  // namespace tessaplex
