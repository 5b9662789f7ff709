// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader gets of a chart, which on screen is only a picture:
// a name, a description of what it shows, and its values as a table that
// can be walked cell by cell. The chart view becomes a tab stop, so that
// the keyboard reaches it, and shows the focus by a frame in the
// highlight colour.

#include <QList>
#include <QString>
#include <QStringList>

class QChartView;

namespace tessaplex {

// A chart's values as a table: one header per column, then the rows.
struct ChartValues {
  QStringList columns;
  QList<QStringList> rows;
};

// Names `view` for assistive tools (`name`, e.g. "Friedman-Diagramm") and
// makes it a table of values (empty until SetChartValues) and a tab stop
// that frames the chart while it has the focus. Call once, after the view
// has its chart, before it is shown.
void PresentChart(QChartView* view, const QString& name);

// Gives `view` (after PresentChart) the description `description` (what
// the chart shows, in one sentence) and the table `values`; assistive
// tools are told that both changed. A row shorter than the header reads
// as empty cells.
void SetChartValues(QChartView* view, const QString& description, ChartValues values);

// The values SetChartValues last gave `view` (empty before).
[[nodiscard]] ChartValues ChartValuesOf(const QChartView* view);

}  // namespace tessaplex
