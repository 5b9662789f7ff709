// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's charts as a screen reader gets them: a name, a
// sentence of what they show and their values as a table of cells, and a
// tab stop. Read from Qt's accessibility interfaces on the offscreen platform.
#include "windows/chart_access.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "analysis/analysis.h"
#include "windows/analyse_charts.h"
#include "windows/bar_chart.h"

namespace tessaplex {
namespace {

QString Cell(QAccessibleInterface* chart, int row, int column) {
  QAccessibleInterface* cell = chart->tableInterface()->cellAt(row, column);
  return cell ? cell->text(QAccessible::Name) : QStringLiteral("<none>");
}

TEST(ChartAccess, AChartIsANamedTableOfItsValuesThatTheKeyboardReaches) {
  BarChart view;
  PresentChart(&view, QStringLiteral("Probe-Diagramm"));
  EXPECT_EQ(view.focusPolicy(), Qt::StrongFocus);
  QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(&view);
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->role(), QAccessible::Table);
  EXPECT_EQ(chart->text(QAccessible::Name), QStringLiteral("Probe-Diagramm"));
  ASSERT_NE(chart->tableInterface(), nullptr);
  EXPECT_EQ(chart->tableInterface()->rowCount(), 0) << "no values before the first";

  SetChartValues(&view, QStringLiteral("zwei Zeilen"), {{"Länge", "Wert"}, {{"1", "0,5"}, {"2"}}});
  EXPECT_EQ(chart->text(QAccessible::Description), QStringLiteral("zwei Zeilen"));
  EXPECT_EQ(chart->tableInterface()->columnDescription(1), QStringLiteral("Wert"));
  // Only data cells count as children: two rows by two columns give 4, with the short second row
  // counted in full and the headings left out.
  EXPECT_EQ(chart->childCount(), 4);
  EXPECT_EQ(Cell(chart, 0, 1), QStringLiteral("0,5"));
  EXPECT_EQ(Cell(chart, 1, 1), QString()) << "a short row reads as empty cells";
  EXPECT_EQ(Cell(chart, 2, 0), QStringLiteral("<none>")) << "past the last row";
  // Going from index to child and back must give the same index, tried here on the last of the
  // four cells.
  EXPECT_EQ(chart->indexOfChild(chart->child(3)), 3);

  // New values replace the old, cells included.
  SetChartValues(&view, QStringLiteral("eine Zeile"), {{"Länge", "Wert"}, {{"7", "0,071"}}});
  // The interface fetched before there were any values is still the one being read, so it has to
  // follow the chart's current table and not a copy of an earlier one.
  EXPECT_EQ(chart->tableInterface()->rowCount(), 1);
  EXPECT_EQ(Cell(chart, 0, 0), QStringLiteral("7"));
}

// The colour the chart's frame is drawn in, read from a picture of it:
// halfway down its left edge.
QColor FrameColour(BarChart& view) {
  // Grabbing renders the widget afresh, so the picture shows the focus state of this moment.
  const QImage picture = view.grab().toImage();
  // The picture can have more pixels than the widget has units, so x = 7 is scaled: a view 300
  // wide grabbed at 600 pixels is read at 7 * 600 / 300 = 14. Multiplying first matters, because 7
  // / 300 in whole numbers would be 0.
  return picture.pixelColor(7 * picture.width() / view.width(), picture.height() / 2);
}

TEST(ChartAccess, TheFocusedChartIsFramedInTheHighlightColour) {
  BarChart view;
  PresentChart(&view, QStringLiteral("Probe-Diagramm"));
  view.resize(300, 240);
  view.show();
  view.activateWindow();
  // A widget only gets the keyboard focus in an active window, so without this wait the hasFocus()
  // check below could fail for reasons that have nothing to do with the chart.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  // Showing the window may already have focused the chart, so the focus is taken away to get a
  // true unfocused colour to compare with.
  view.clearFocus();
  const QColor highlight = view.palette().color(QPalette::Highlight);
  const QColor unfocused = FrameColour(view);
  EXPECT_NE(unfocused, highlight);
  view.setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(view.hasFocus());
  EXPECT_EQ(FrameColour(view), highlight);
  view.clearFocus();
  EXPECT_EQ(FrameColour(view), unfocused);
}

TEST(ChartAccess, FriedmanAndKasiskiSayWhichLengthStandsOut) {
  analysis::FriedmanTable friedman;
  friedman.language_index = 0.074;
  friedman.random_index = 0.038;
  for (int length = 1; length <= 8; ++length) {
    // Length 7 alone comes near the language's 0.074; the others stay close to the random 0.038,
    // so there is exactly one peak to report.
    friedman.lengths.push_back({.length = length, .mean_index = length == 7 ? 0.071 : 0.04});
  }
  BarChart friedman_view;
  FriedmanChart friedman_chart(&friedman_view);
  friedman_chart.Show(friedman, 0);
  EXPECT_EQ(friedman_view.accessibleDescription(),
            QStringLiteral("Friedman: Länge 7 am höchsten, 0,071; Sprache 0,074, Zufallstext 0,038"));
  EXPECT_EQ(ChartValuesOf(&friedman_view).rows.size(), 8);
  // The lengths start at 1, so row 6 belongs to length 7.
  EXPECT_EQ(ChartValuesOf(&friedman_view).rows.at(6), (QStringList{"7", "0,071"}));
  EXPECT_EQ(friedman_view.ValueLabels(), (QStringList{"0,00", "0,02", "0,04", "0,06", "0,08", "0,10"}))
      << "the axis reaches past the language's index in nice steps, with a decimal comma";

  analysis::KasiskiTable kasiski;
  // The index is the length: the 12 at index 6 is the count reported for length 6. Indexes 0 and 1
  // are no lengths to test, which leaves six rows from eight entries.
  kasiski.divisor_counts = {0, 0, 9, 4, 5, 1, 12, 2};
  BarChart kasiski_view;
  KasiskiChart kasiski_chart(&kasiski_view);
  kasiski_chart.Show(kasiski, 0);
  EXPECT_EQ(kasiski_view.accessibleDescription(),
            QStringLiteral("Kasiski: Durch die Länge 6 sind die meisten Abstände teilbar (12)"));
  EXPECT_EQ(ChartValuesOf(&kasiski_view).rows.size(), 6) << "lengths 2 to 7";
  // The highest count is 12, so steps of 5 carry the axis on to 15.
  EXPECT_EQ(kasiski_view.ValueLabels(), (QStringList{"0", "5", "10", "15"})) << "counts in whole steps";
}

}  // namespace
}  // namespace tessaplex
