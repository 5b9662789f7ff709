// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/analyse_charts.h"

#include <algorithm>

#include "core/german_numbers.h"
#include "windows/bar_chart.h"
#include "windows/chart_access.h"

namespace tessaplex {
namespace {

// Turns analysis tables into slots, bars, reference lines and a value axis on a BarChart, and
// hands the same figures to screen readers as a sentence with a table. The two key-length charts
// keep a copy of their table, draw from it in Show, then mark the chosen length through Choose and
// finish with Describe. Choose can also be called alone, which moves the mark without rebuilding
// bars. The column chart keeps its described values instead, because its title may change
// separately from its shares.
const QColor kBarColour(96, 128, 176);
const QColor kChosenColour(220, 60, 40);
const QColor kLanguageColour(40, 150, 60);

// The charts stand in a column of the window's page: high enough for the
// bars to be read.
void Prepare(BarChart* view, const QString& title) {
  view->SetTitle(title);
  view->setMinimumHeight(220);
}

// Key lengths as numbers from `first` to `last`: forty labels side by side
// would not fit under their bars, so every fifth length is labelled.
QStringList LengthLabels(int first, int last) {
  QStringList labels;
  for (int length = first; length <= last; ++length) {
    // A length without a number still adds an empty entry, since a label's position in the list is
    // its slot. From 1 to 12 the list has twelve entries, with text only at 5 and 10.
    labels << (length % 5 == 0 ? german::Integer(length) : QString());
  }
  return labels;
}

// A value as the German reader writes it: "0,071".
QString Decimal(double value, int places) { return german::Decimal(value, places); }

}  // namespace

// --- Friedman ---

FriedmanChart::FriedmanChart(BarChart* view) : view_(view) {
  Prepare(view, QStringLiteral("Koinzidenzindex der Spalten je Schlüssellänge"));
  PresentChart(view, QStringLiteral("Friedman-Diagramm"));
  view->SetChosen(-1, QStringLiteral("gewählte Länge"), kChosenColour);
}

void FriedmanChart::Show(const analysis::FriedmanTable& table, int chosen_length) {
  table_ = table;
  // The bar of length L stands in slot L - 1.
  int count = 0;
  // The slot count is the largest length, not the number of entries, so a length missing from the
  // table keeps its place with a bar of 0. Lengths 3 and 5 alone give five slots, with bars in
  // slots 2 and 4.
  for (const analysis::LengthCoincidence& l : table.lengths) count = std::max(count, l.length);
  std::vector<double> by_length(count, 0.0);
  // Starting from the two reference values keeps their lines inside the axis even when every bar
  // is lower.
  double top = std::max(table.language_index, table.random_index);
  for (const analysis::LengthCoincidence& l : table.lengths) {
    if (l.length >= 1) by_length[l.length - 1] = l.mean_index;
    top = std::max(top, l.mean_index);
  }
  view_->SetSlots(LengthLabels(1, count), QStringLiteral("Schlüssellänge"));
  view_->SetBars({{QStringLiteral("Koinzidenzindex"), kBarColour, std::move(by_length)}}, 0.8);
  view_->SetLevels({
      {QStringLiteral("Sprache %1").arg(german::Decimal(table.language_index, 3)), kLanguageColour,
       table.language_index},
      {QStringLiteral("Zufallstext %1").arg(german::Decimal(table.random_index, 3)), Qt::gray, table.random_index},
  });
  // A tenth of headroom is added above the highest bar or line: a top of 0.070 gives an axis up to
  // 0.077.
  view_->SetValueAxis(top * 1.1, 2, QString());
  Choose(chosen_length);
  Describe();
}

void FriedmanChart::Describe() {
  ChartValues values{{QStringLiteral("Schlüssellänge"), QStringLiteral("Koinzidenzindex")}, {}};
  const analysis::LengthCoincidence* top = nullptr;
  for (const analysis::LengthCoincidence& l : table_.lengths) {
    values.rows.append({QString::number(l.length), Decimal(l.mean_index, 3)});
    // Strictly greater, so the entry that comes first in the table is named when several share the
    // highest index. The pointer refers into table_, which stays unchanged while this runs.
    if (!top || l.mean_index > top->mean_index) top = &l;
  }
  QString description = QStringLiteral("Friedman: keine Längen");
  if (top) {
    description =
        QStringLiteral("Friedman: Länge %1 am höchsten, %2; Sprache %3, Zufallstext %4")
            .arg(top->length)
            .arg(Decimal(top->mean_index, 3), Decimal(table_.language_index, 3), Decimal(table_.random_index, 3));
  }
  SetChartValues(view_, description, std::move(values));
}

// Length 7 is slot 6. A length of 0 becomes -1, which marks no bar.
void FriedmanChart::Choose(int chosen_length) { view_->SetChosenSlot(chosen_length >= 1 ? chosen_length - 1 : -1); }

// --- Kasiski ---

KasiskiChart::KasiskiChart(BarChart* view) : view_(view) {
  Prepare(view, QStringLiteral("Wie viele Abstände durch jede Länge teilbar sind"));
  PresentChart(view, QStringLiteral("Kasiski-Diagramm"));
  view->SetChosen(-1, QStringLiteral("gewählte Länge"), kChosenColour);
}

void KasiskiChart::Show(const analysis::KasiskiTable& table, int chosen_length) {
  table_ = table;
  // Lengths from 2: the bar of length L stands in slot L - 2.
  const int last = std::max(static_cast<int>(table.divisor_counts.size()) - 1, 2);
  // The counts are indexed by the length itself, and entries 0 and 1 are skipped. A list of 13
  // entries covers lengths 2 to 12 and gives 11 bars, the first in slot 0.
  std::vector<double> by_length;
  // Starts at 1, so that the axis keeps a height when no distance is divisible by any length or
  // the list is empty.
  std::size_t top = 1;
  for (std::size_t length = 2; length < table.divisor_counts.size(); ++length) {
    by_length.push_back(static_cast<double>(table.divisor_counts[length]));
    top = std::max(top, table.divisor_counts[length]);
  }
  view_->SetSlots(LengthLabels(2, last), QStringLiteral("Schlüssellänge"));
  view_->SetBars({{QStringLiteral("durch die Länge teilbare Abstände"), kBarColour, std::move(by_length)}}, 0.8);
  view_->SetValueAxis(static_cast<double>(top), 0, QString());
  Choose(chosen_length);
  Describe();
}

void KasiskiChart::Describe() {
  ChartValues values{{QStringLiteral("Schlüssellänge"), QStringLiteral("geteilte Abstände")}, {}};
  std::size_t best = 0;
  for (std::size_t length = 2; length < table_.divisor_counts.size(); ++length) {
    values.rows.append({german::Integer(length), german::Integer(table_.divisor_counts[length])});
    // Here 0 means that no length has been taken yet. On equal counts the shorter length stays:
    // with 12 for both 3 and 6, the sentence names 3.
    if (best == 0 || table_.divisor_counts[length] > table_.divisor_counts[best]) best = length;
  }
  QString description = QStringLiteral("Kasiski: keine Wiederholungen");
  // Length 2 is taken first even with a count of 0, so the count must be checked as well. A table
  // of zeros thus reads as having no repeats.
  if (best != 0 && table_.divisor_counts[best] > 0) {
    description = QStringLiteral("Kasiski: Durch die Länge %1 sind die meisten Abstände teilbar (%2)")
                      .arg(german::Integer(best), german::Integer(table_.divisor_counts[best]));
  }
  SetChartValues(view_, description, std::move(values));
}

// The slots begin at length 2, so length 7 is slot 5. Length 1 has no bar here and clears the
// mark, as 0 does.
void KasiskiChart::Choose(int chosen_length) { view_->SetChosenSlot(chosen_length >= 2 ? chosen_length - 2 : -1); }

// --- one column ---

ColumnChart::ColumnChart(BarChart* view) : view_(view) {
  Prepare(view, QString());
  PresentChart(view, QStringLiteral("Spalten-Diagramm"));
}

void ColumnChart::Show(const QStringList& letters, const std::vector<double>& column,
                       const std::vector<double>& language) {
  // Shares in percent: "20 %".
  std::vector<double> column_percent(letters.size(), 0.0);
  std::vector<double> language_percent(letters.size(), 0.0);
  // The axis covers at least 5 percent before headroom, so very small shares are not stretched to
  // the full height.
  double top = 5;
  for (int i = 0; i < letters.size(); ++i) {
    // The letters set the number of bars. A share list shorter than the alphabet is filled up with
    // 0 rather than read past its end.
    column_percent[i] = 100 * (i < static_cast<int>(column.size()) ? column[i] : 0.0);
    language_percent[i] = 100 * (i < static_cast<int>(language.size()) ? language[i] : 0.0);
    top = std::max({top, column_percent[i], language_percent[i]});
  }
  view_->SetSlots(letters, QString());
  view_->SetBars({{QStringLiteral("Spalte, entschlüsselt"), kChosenColour, std::move(column_percent)},
                  {QStringLiteral("Sprache"), kLanguageColour, std::move(language_percent)}},
                 0.9);
  view_->SetValueAxis(top * 1.1, 0, QStringLiteral("\u00A0%"));

  ChartValues values{{QStringLiteral("Zeichen"), QStringLiteral("Spalte"), QStringLiteral("Sprache")}, {}};
  int most = -1;
  for (int i = 0; i < letters.size(); ++i) {
    const double c = i < static_cast<int>(column.size()) ? column[i] : 0.0;
    const double l = i < static_cast<int>(language.size()) ? language[i] : 0.0;
    values.rows.append({letters[i], german::Percent(c, 1), german::Percent(l, 1)});
    // The size check keeps a letter without a share from being chosen, so column[most] below is a
    // valid read whenever most is not -1. The first of equal shares wins.
    if (i < static_cast<int>(column.size()) && (most < 0 || c > column[most])) most = i;
  }
  // Kept as members because SetTitle describes the chart again without being given the shares.
  column_values_ = std::move(values);
  column_most_ = most < 0
                     ? QString()
                     : QStringLiteral("; am häufigsten %1 mit %2").arg(letters[most], german::Percent(column[most], 1));
  Describe();
}

void ColumnChart::SetTitle(const QString& title) {
  view_->SetTitle(title);
  Describe();
}

void ColumnChart::Describe() { SetChartValues(view_, view_->Title() + column_most_, column_values_); }

}  // namespace tessaplex
