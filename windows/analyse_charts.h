// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three charts of the analysis window. Each is built once into its
// chart view and then only gets new values, so following a key letter
// costs no rebuild.

#include <QStringList>
#include <vector>

#include "analysis/analysis.h"
#include "windows/chart_access.h"

class QBarCategoryAxis;
class QBarSet;
class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;

namespace tessaplex {

// Friedman: the mean index of coincidence per key length as bars, the
// chosen length in its own colour, the language's and the random value as
// lines across.
class FriedmanChart {
 public:
  explicit FriedmanChart(QChartView* view);
  // Shows `table`, with `chosen_length` (0: none) standing out.
  void Show(const analysis::FriedmanTable& table, int chosen_length);
  void Choose(int chosen_length);

 private:
  // Tells screen readers what the chart shows, with its values as a table.
  void Describe();

  QChartView* view_;
  analysis::FriedmanTable table_;
  QChart* chart_;
  QBarSet* others_;
  QBarSet* chosen_;
  QLineSeries* language_;
  QLineSeries* random_;
  QValueAxis* lengths_;
  QValueAxis* values_;
};

// Kasiski: for each key length from 2, how many distances of repeats it
// divides.
class KasiskiChart {
 public:
  explicit KasiskiChart(QChartView* view);
  void Show(const analysis::KasiskiTable& table, int chosen_length);
  void Choose(int chosen_length);

 private:
  // Tells screen readers what the chart shows, with its values as a table.
  void Describe();

  QChartView* view_;
  analysis::KasiskiTable table_;
  QChart* chart_;
  QBarSet* others_;
  QBarSet* chosen_;
  QValueAxis* lengths_;
  QValueAxis* values_;
};

// One column of the key: the shares of the plain alphabet's characters in
// the column deciphered with the chosen key letter, beside the language's.
class ColumnChart {
 public:
  explicit ColumnChart(QChartView* view);
  // `letters` names the bars (the plain alphabet); both share lists are in
  // its order. New letters rebuild the axis, new shares only move bars.
  void Show(const QStringList& letters, const std::vector<double>& column, const std::vector<double>& language);
  void SetTitle(const QString& title);

 private:
  // Tells screen readers the title and the most frequent character, with
  // the shares as a table.
  void Describe();

  QChartView* view_;
  QChart* chart_;
  ChartValues column_values_;
  QString column_most_;
  QBarSet* column_;
  QBarSet* language_;
  QBarCategoryAxis* letters_;
  QValueAxis* values_;
  QStringList shown_letters_;
};

}  // namespace tessaplex
