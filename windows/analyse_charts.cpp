// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/analyse_charts.h"

#include <QLocale>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

#include "core/german_numbers.h"
#include "windows/chart_access.h"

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
  // Axis labels in German form: a decimal comma, no group separator (the
  // labels stay below five digits). Whole numbers are formatted "%.0f":
  // Qt Charts 6.4 draws no labels for "%d" once numbers are localised.
  QLocale german(QLocale::German, QLocale::Germany);
  german.setNumberOptions(QLocale::OmitGroupSeparator);
  chart->setLocale(german);
  chart->setLocalizeNumbers(true);
  // The view made a chart of its own and lets go of it here.
  QChart* const made_by_view = view->chart();
  view->setChart(chart);
  delete made_by_view;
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

// Fills a two-set stacked series whose bar at index L stands for key
// length L, so that only the bar of `chosen` is in the second set.
// `by_length[L]` is the value of length L; lengths below the first one
// hold 0.
void SplitChosen(const std::vector<double>& by_length, int chosen, QBarSet* others, QBarSet* chosen_set) {
  others->remove(0, others->count());
  chosen_set->remove(0, chosen_set->count());
  for (std::size_t length = 0; length < by_length.size(); ++length) {
    const bool is_chosen = static_cast<int>(length) == chosen;
    others->append(is_chosen ? 0.0 : by_length[length]);
    chosen_set->append(is_chosen ? by_length[length] : 0.0);
  }
}

// Key lengths as numbers: forty category labels side by side would not
// fit under their bars, so every fifth length is labelled. The bar of
// length L stands at L.
QValueAxis* NewLengthAxis() {
  auto* axis = new QValueAxis();
  axis->setTitleText(QStringLiteral("Schlüssellänge"));
  axis->setLabelFormat(QStringLiteral("%.0f"));
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0);
  axis->setTickInterval(5);
  return axis;
}

// A value as the German reader writes it: "0,071".
QString Decimal(double value, int places) { return german::Decimal(value, places); }

}  // namespace

// --- Friedman ---

FriedmanChart::FriedmanChart(QChartView* view)
    : view_(view), chart_(NewChart(view, QStringLiteral("Koinzidenzindex der Spalten je Schlüssellänge"))) {
  PresentChart(view, QStringLiteral("Friedman-Diagramm"));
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
  lengths_ = NewLengthAxis();
  values_ = new QValueAxis();
  values_->setLabelFormat(QStringLiteral("%.2f"));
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
  lengths_->setRange(0.5, count + 0.5);
  double top = std::max(table.language_index, table.random_index);
  for (const analysis::LengthCoincidence& l : table.lengths) top = std::max(top, l.mean_index);
  values_->setRange(0, top * 1.1);
  values_->applyNiceNumbers();
  language_->setName(QStringLiteral("Sprache %1").arg(german::Decimal(table.language_index, 3)));
  random_->setName(QStringLiteral("Zufallstext %1").arg(german::Decimal(table.random_index, 3)));
  language_->clear();
  random_->clear();
  language_->append(0.5, table.language_index);
  language_->append(count + 0.5, table.language_index);
  random_->append(0.5, table.random_index);
  random_->append(count + 0.5, table.random_index);
  Choose(chosen_length);
  Describe();
}

void FriedmanChart::Describe() {
  ChartValues values{{QStringLiteral("Schlüssellänge"), QStringLiteral("Koinzidenzindex")}, {}};
  const analysis::LengthCoincidence* top = nullptr;
  for (const analysis::LengthCoincidence& l : table_.lengths) {
    values.rows.append({QString::number(l.length), Decimal(l.mean_index, 3)});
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

void FriedmanChart::Choose(int chosen_length) {
  std::vector<double> by_length(table_.lengths.size() + 1, 0.0);
  for (const analysis::LengthCoincidence& l : table_.lengths) {
    if (l.length >= 1 && l.length < static_cast<int>(by_length.size())) by_length[l.length] = l.mean_index;
  }
  SplitChosen(by_length, chosen_length, others_, chosen_);
}

// --- Kasiski ---

KasiskiChart::KasiskiChart(QChartView* view)
    : view_(view), chart_(NewChart(view, QStringLiteral("Wie viele Abstände durch jede Länge teilbar sind"))) {
  PresentChart(view, QStringLiteral("Kasiski-Diagramm"));
  others_ = NewSet(QStringLiteral("durch die Länge teilbare Abstände"), kBarColour);
  chosen_ = NewSet(QStringLiteral("gewählte Länge"), kChosenColour);
  auto* bars = new QStackedBarSeries();
  bars->append(others_);
  bars->append(chosen_);
  bars->setBarWidth(0.8);
  chart_->addSeries(bars);
  lengths_ = NewLengthAxis();
  values_ = new QValueAxis();
  values_->setLabelFormat(QStringLiteral("%.0f"));
  chart_->addAxis(lengths_, Qt::AlignBottom);
  chart_->addAxis(values_, Qt::AlignLeft);
  bars->attachAxis(lengths_);
  bars->attachAxis(values_);
}

void KasiskiChart::Show(const analysis::KasiskiTable& table, int chosen_length) {
  table_ = table;
  const int last = static_cast<int>(table.divisor_counts.size()) - 1;
  lengths_->setRange(1.5, std::max(last, 2) + 0.5);
  std::size_t top = 1;
  for (std::size_t c : table.divisor_counts) top = std::max(top, c);
  values_->setRange(0, static_cast<double>(top));
  values_->applyNiceNumbers();
  Choose(chosen_length);
  Describe();
}

void KasiskiChart::Describe() {
  ChartValues values{{QStringLiteral("Schlüssellänge"), QStringLiteral("geteilte Abstände")}, {}};
  std::size_t best = 0;
  for (std::size_t length = 2; length < table_.divisor_counts.size(); ++length) {
    values.rows.append({german::Integer(length), german::Integer(table_.divisor_counts[length])});
    if (best == 0 || table_.divisor_counts[length] > table_.divisor_counts[best]) best = length;
  }
  QString description = QStringLiteral("Kasiski: keine Wiederholungen");
  if (best != 0 && table_.divisor_counts[best] > 0) {
    description = QStringLiteral("Kasiski: Durch die Länge %1 sind die meisten Abstände teilbar (%2)")
                      .arg(german::Integer(best), german::Integer(table_.divisor_counts[best]));
  }
  SetChartValues(view_, description, std::move(values));
}

void KasiskiChart::Choose(int chosen_length) {
  std::vector<double> by_length;
  for (std::size_t count : table_.divisor_counts) by_length.push_back(static_cast<double>(count));
  SplitChosen(by_length, chosen_length, others_, chosen_);
}

// --- one column ---

ColumnChart::ColumnChart(QChartView* view) : view_(view), chart_(NewChart(view, QString())) {
  PresentChart(view, QStringLiteral("Spalten-Diagramm"));
  column_ = NewSet(QStringLiteral("Spalte, entschlüsselt"), kChosenColour);
  language_ = NewSet(QStringLiteral("Sprache"), kLanguageColour);
  auto* bars = new QBarSeries();
  bars->append(column_);
  bars->append(language_);
  bars->setBarWidth(0.9);
  chart_->addSeries(bars);
  letters_ = new QBarCategoryAxis();
  values_ = new QValueAxis();
  // Shares in percent: "20 %".
  values_->setLabelFormat(QStringLiteral("%.0f\u00A0%"));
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
  double top = 5;
  for (int i = 0; i < letters.size(); ++i) {
    const double c = 100 * (i < static_cast<int>(column.size()) ? column[i] : 0.0);
    const double l = 100 * (i < static_cast<int>(language.size()) ? language[i] : 0.0);
    column_->replace(i, c);
    language_->replace(i, l);
    top = std::max({top, c, l});
  }
  values_->setRange(0, top * 1.1);
  values_->applyNiceNumbers();

  ChartValues values{{QStringLiteral("Zeichen"), QStringLiteral("Spalte"), QStringLiteral("Sprache")}, {}};
  int most = -1;
  for (int i = 0; i < letters.size(); ++i) {
    const double c = i < static_cast<int>(column.size()) ? column[i] : 0.0;
    const double l = i < static_cast<int>(language.size()) ? language[i] : 0.0;
    values.rows.append({letters[i], german::Percent(c, 1), german::Percent(l, 1)});
    if (i < static_cast<int>(column.size()) && (most < 0 || c > column[most])) most = i;
  }
  column_values_ = std::move(values);
  column_most_ = most < 0
                     ? QString()
                     : QStringLiteral("; am häufigsten %1 mit %2").arg(letters[most], german::Percent(column[most], 1));
  Describe();
}

void ColumnChart::SetTitle(const QString& title) {
  chart_->setTitle(title);
  Describe();
}

void ColumnChart::Describe() { SetChartValues(view_, chart_->title() + column_most_, column_values_); }

}  // namespace tessaplex
