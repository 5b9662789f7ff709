// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader gets of a chart, which on screen is only a picture:
// a name, a description of what it shows, and its values as a table that
// can be walked cell by cell. The chart becomes a tab stop, so that the
// keyboard reaches it (BarChart frames itself while it has the focus).

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace tessaplex {

// A chart's values as a table: one header per column, then the rows.
struct ChartValues {
  QStringList columns;
  QList<QStringList> rows;
};

// Names the chart `view` for assistive tools (`name`, e.g.
// "Friedman-Diagramm") and makes it a table of values (empty until
// SetChartValues) and a tab stop. Call once, before it is shown.
void PresentChart(QWidget* view, const QString& name);

// Gives `view` (after PresentChart) the description `description` (what
// the chart shows, in one sentence) and the table `values`; assistive
// tools are told that both changed. A row shorter than the header reads
// as empty cells.
void SetChartValues(QWidget* view, const QString& description, ChartValues values);

// The values SetChartValues last gave `view` (empty before).
[[nodiscard]] ChartValues ChartValuesOf(const QWidget* view);

}  // namespace tessaplex
