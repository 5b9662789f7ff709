// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bar chart painted with QPainter, the one kind of chart the analysis
// window draws: bars over a row of slots (side by side where a slot has
// several), one slot's bars in a colour of their own, and levels drawn as
// lines across. It has a title, a value axis with nice steps and German
// numbers, a legend below, and frames itself in the highlight colour while
// it has the focus. It only draws what it is given; the values and what a
// screen reader hears of them come from its owner (windows/analyse_charts.h).

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace tessaplex {

class BarChart : public QWidget {
  Q_OBJECT

 public:
  // One value per slot, drawn as a bar in `colour` and named in the legend.
  struct Bars {
    QString name;
    QColor colour;
    std::vector<double> values;
  };
  // A value drawn as a line across the whole chart.
  struct Level {
    QString name;
    QColor colour;
    double value = 0;
  };

  explicit BarChart(QWidget* parent = nullptr);

  void SetTitle(const QString& title);
  [[nodiscard]] QString Title() const { return title_; }
  // The slots from left to right, each named by its label under the axis;
  // an empty label leaves its slot unlabelled. `axis_title` (may be empty)
  // stands under the labels.
  void SetSlots(const QStringList& labels, const QString& axis_title);
  // The bars of each slot side by side, filling `width` (0 to 1) of it.
  // A set with fewer values than slots has no bar in the slots past its end.
  void SetBars(std::vector<Bars> bars, double width);
  void SetLevels(std::vector<Level> levels);
  // Draws the bars of `slot` (-1: none) in `colour`; the legend names the
  // colour `name` after the bars' own entries.
  void SetChosen(int slot, const QString& name, const QColor& colour);
  void SetChosenSlot(int slot);
  // The value axis reaches at least `top` (and zero), in nice steps labelled
  // with `decimals` places and `suffix` ("\u00A0%"); with no decimals the
  // steps are whole numbers.
  void SetValueAxis(double top, int decimals, const QString& suffix);

  // What the chart draws as text, for the tests: the legend's entries and
  // the value axis's labels from the bottom up.
  [[nodiscard]] QStringList LegendNames() const;
  [[nodiscard]] QStringList ValueLabels() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  struct Steps {
    double step = 1;
    int count = 1;  // steps from zero to the top
  };
  [[nodiscard]] Steps ValueSteps() const;

  QString title_;
  QStringList slots_;
  QString slot_title_;
  std::vector<Bars> bars_;
  double bar_width_ = 0.8;
  std::vector<Level> levels_;
  int chosen_slot_ = -1;
  QString chosen_name_;
  QColor chosen_colour_;
  double top_ = 1;
  int decimals_ = 0;
  QString suffix_;
};

}  // namespace tessaplex
