// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three charts of the analysis window, each drawn by a BarChart
// (windows/bar_chart.h): what each shows, how it is labelled, and what a
// screen reader hears of it. Following a key letter only gives a chart new
// values.

#include <QStringList>
#include <vector>

#include "analysis/analysis.h"
#include "windows/chart_access.h"

namespace tessaplex {

class BarChart;

// Friedman: the mean index of coincidence per key length as bars, the
// chosen length in its own colour, the language's and the random value as
// lines across.
class FriedmanChart {
 public:
  explicit FriedmanChart(BarChart* view);
  // Shows `table`, with `chosen_length` (0: none) standing out.
  void Show(const analysis::FriedmanTable& table, int chosen_length);
  void Choose(int chosen_length);

 private:
  // Tells screen readers what the chart shows, with its values as a table.
  void Describe();

  BarChart* view_;
  analysis::FriedmanTable table_;
};

// Kasiski: for each key length from 2, how many distances of repeats it
// divides.
class KasiskiChart {
 public:
  explicit KasiskiChart(BarChart* view);
  void Show(const analysis::KasiskiTable& table, int chosen_length);
  void Choose(int chosen_length);

 private:
  // Tells screen readers what the chart shows, with its values as a table.
  void Describe();

  BarChart* view_;
  analysis::KasiskiTable table_;
};

// One column of the key: the shares of the plain alphabet's characters in
// the column deciphered with the chosen key letter, beside the language's.
class ColumnChart {
 public:
  explicit ColumnChart(BarChart* view);
  // `letters` names the bars (the plain alphabet); both share lists are in
  // its order.
  void Show(const QStringList& letters, const std::vector<double>& column, const std::vector<double>& language);
  void SetTitle(const QString& title);

 private:
  // Tells screen readers the title and the most frequent character, with
  // the shares as a table.
  void Describe();

  BarChart* view_;
  ChartValues column_values_;
  QString column_most_;
};

}  // namespace tessaplex
