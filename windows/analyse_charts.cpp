// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/analyse_charts.h"

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

namespace tessaplex {
namespace {

const QColor kBarColour(96, 128, 176);
const QColor kChosenColour(220, 60, 40);
const QColor kLanguageColour(40, 150, 60);

QChart* NewChart(QChartView* view, const QString& title) {
  auto* chart = new QChart();
  chart->setTitle(title);
  // Animations would make every key letter change a short film, and
  // pictures taken at once would catch them half done.
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setMargins(QMargins(4, 4, 4, 4));
  view->setChart(chart);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumHeight(220);
  return chart;
}

QBarSet* NewSet(const QString& name, const QColor& colour) {
  auto* set = new QBarSet(name);
  set->setColor(colour);
  set->setBorderColor(colour.darker(120));
  return set;
}

// Fills a two-set stacked series so that only the bar of `chosen` (from 1)
// is in the second set.
void SplitChosen(const std::vector<double>& values, int first_length, int chosen, QBarSet* others,
                 QBarSet* chosen_set) {
  others->remove(0, others->count());
  chosen_set->remove(0, chosen_set->count());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const bool is_chosen = static_cast<int>(i) + first_length == chosen;
    others->append(is_chosen ? 0.0 : values[i]);
    chosen_set->append(is_chosen ? values[i] : 0.0);
  }
}

QStringList Numbers(int first, int last) {
  QStringList list;
  for (int i = first; i <= last; ++i) list << QString::number(i);
  return list;
}

}  // namespace

// --- Friedman ---

FriedmanChart::FriedmanChart(QChartView* view) : chart_(NewChart(view, QStringLiteral("Koinzidenzindex der Spalten je Schlüssellänge"))) {
  others_ = NewSet(QStringLiteral("Koinzidenzindex"), kBarColour);
  chosen_ = NewSet(QStringLiteral("gewählte Länge"), kChosenColour);
  auto* bars = new QStackedBarSeries();
  bars->append(others_);
  bars->append(chosen_);
  bars->setBarWidth(0.8);
  language_ = new QLineSeries();
  language_->setColor(kLanguageColour);
  random_ = new QLineSeries();
  random_->setColor(Qt::gray);
  chart_->addSeries(bars);
  chart_->addSeries(language_);
  chart_->addSeries(random_);
  lengths_ = new QBarCategoryAxis();
  lengths_->setTitleText(QStringLiteral("Schlüssellänge"));
  values_ = new QValueAxis();
  values_->setLabelFormat(QStringLiteral("%.3f"));
  chart_->addAxis(lengths_, Qt::AlignBottom);
  chart_->addAxis(values_, Qt::AlignLeft);
  for (QAbstractSeries* series : chart_->series()) {
    series->attachAxis(lengths_);
    series->attachAxis(values_);
  }
}

void FriedmanChart::Show(const analysis::FriedmanTable& table, int chosen_length) {
  table_ = table;
  const int count = static_cast<int>(table.lengths.size());
  lengths_->setCategories(Numbers(1, count));
  double top = std::max(table.language_index, table.random_index);
  for (const analysis::LengthCoincidence& l : table.lengths) top = std::max(top, l.mean_index);
  values_->setRange(0, top * 1.1);
  language_->setName(QStringLiteral("Sprache %1").arg(table.language_index, 0, 'f', 3));
  random_->setName(QStringLiteral("Zufall %1").arg(table.random_index, 0, 'f', 3));
  language_->clear();
  random_->clear();
  // Across the whole category axis, which runs from -0.5 to count - 0.5.
  language_->append(-0.5, table.language_index);
  language_->append(count - 0.5, table.language_index);
  random_->append(-0.5, table.random_index);
  random_->append(count - 0.5, table.random_index);
  Choose(chosen_length);
}

void FriedmanChart::Choose(int chosen_length) {
  std::vector<double> values;
  for (const analysis::LengthCoincidence& l : table_.lengths) values.push_back(l.mean_index);
  SplitChosen(values, 1, chosen_length, others_, chosen_);
}

// --- Kasiski ---

KasiskiChart::KasiskiChart(QChartView* view) : chart_(NewChart(view, QStringLiteral("Wie viele Abstände jede Länge teilt"))) {
  others_ = NewSet(QStringLiteral("geteilte Abstände"), kBarColour);
  chosen_ = NewSet(QStringLiteral("gewählte Länge"), kChosenColour);
  auto* bars = new QStackedBarSeries();
  bars->append(others_);
  bars->append(chosen_);
  bars->setBarWidth(0.8);
  chart_->addSeries(bars);
  lengths_ = new QBarCategoryAxis();
  lengths_->setTitleText(QStringLiteral("Schlüssellänge"));
  values_ = new QValueAxis();
  values_->setLabelFormat(QStringLiteral("%d"));
  chart_->addAxis(lengths_, Qt::AlignBottom);
  chart_->addAxis(values_, Qt::AlignLeft);
  bars->attachAxis(lengths_);
  bars->attachAxis(values_);
}

void KasiskiChart::Show(const analysis::KasiskiTable& table, int chosen_length) {
  table_ = table;
  const int last = static_cast<int>(table.divisor_counts.size()) - 1;
  lengths_->setCategories(Numbers(2, std::max(last, 2)));
  std::size_t top = 1;
  for (std::size_t c : table.divisor_counts) top = std::max(top, c);
  values_->setRange(0, static_cast<double>(top));
  values_->applyNiceNumbers();
  Choose(chosen_length);
}

void KasiskiChart::Choose(int chosen_length) {
  std::vector<double> values;
  for (std::size_t l = 2; l < table_.divisor_counts.size(); ++l) {
    values.push_back(static_cast<double>(table_.divisor_counts[l]));
  }
  SplitChosen(values, 2, chosen_length, others_, chosen_);
}

// --- one column ---

ColumnChart::ColumnChart(QChartView* view) : chart_(NewChart(view, QString())) {
  column_ = NewSet(QStringLiteral("Spalte, entschlüsselt"), kChosenColour);
  language_ = NewSet(QStringLiteral("Sprache"), kLanguageColour);
  auto* bars = new QBarSeries();
  bars->append(column_);
  bars->append(language_);
  bars->setBarWidth(0.9);
  chart_->addSeries(bars);
  letters_ = new QBarCategoryAxis();
  values_ = new QValueAxis();
  values_->setLabelFormat(QStringLiteral("%.2f"));
  chart_->addAxis(letters_, Qt::AlignBottom);
  chart_->addAxis(values_, Qt::AlignLeft);
  bars->attachAxis(letters_);
  bars->attachAxis(values_);
}

void ColumnChart::Show(const QStringList& letters, const std::vector<double>& column,
                       const std::vector<double>& language) {
  if (letters != shown_letters_) {
    shown_letters_ = letters;
    letters_->setCategories(letters);
    column_->remove(0, column_->count());
    language_->remove(0, language_->count());
    for (int i = 0; i < letters.size(); ++i) {
      column_->append(0.0);
      language_->append(0.0);
    }
  }
  double top = 0.05;
  for (int i = 0; i < letters.size(); ++i) {
    const double c = i < static_cast<int>(column.size()) ? column[i] : 0.0;
    const double l = i < static_cast<int>(language.size()) ? language[i] : 0.0;
    column_->replace(i, c);
    language_->replace(i, l);
    top = std::max({top, c, l});
  }
  values_->setRange(0, top * 1.1);
}

void ColumnChart::SetTitle(const QString& title) { chart_->setTitle(title); }

}  // namespace tessaplex
