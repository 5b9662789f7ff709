// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/bar_chart.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/german_numbers.h"

namespace tessaplex {
namespace {

// Space around the card the chart stands on, inside it, and between parts.
constexpr int kOuter = 6;
constexpr int kInner = 10;
constexpr int kGap = 6;
constexpr int kTick = 4;
constexpr int kMarker = 10;
constexpr qreal kRadius = 6;

// An entry of the legend: a box for bars, a short line for a level.
struct LegendEntry {
  QString name;
  QColor colour;
  bool line = false;
};

// The legend's entries in rows that fit `width`, centred under the chart.
struct LegendLayout {
  std::vector<std::vector<LegendEntry>> rows;
  int height = 0;
};

// Marker, a gap of 4 pixels and the name. Layout and drawing both measure with this, so that a row
// takes the width it was planned with.
int EntryWidth(const QFontMetrics& metrics, const LegendEntry& entry) {
  return kMarker + 4 + metrics.horizontalAdvance(entry.name);
}

LegendLayout LayOutLegend(const std::vector<LegendEntry>& entries, const QFontMetrics& metrics, int width) {
  // Must equal the kSpacing in DrawLegend, or rows that were found to fit would be drawn wider.
  constexpr int kSpacing = 16;
  LegendLayout layout;
  int used = 0;
  for (const LegendEntry& entry : entries) {
    const int w = EntryWidth(metrics, entry);
    // The test for `used > 0` lets an entry wider than the whole legend have a row of its own
    // instead of leaving an empty row before it. With a width of 200 and entries of 90, 90 and 50
    // pixels, the first two take 196 and share a row; the third would reach 262 and starts the
    // next.
    if (layout.rows.empty() || (used > 0 && used + kSpacing + w > width)) {
      layout.rows.emplace_back();
      used = 0;
    }
    used += (used > 0 ? kSpacing : 0) + w;
    layout.rows.back().push_back(entry);
  }
  layout.height = static_cast<int>(layout.rows.size()) * metrics.height();
  return layout;
}

void DrawLegend(QPainter& painter, const LegendLayout& layout, const QRect& area, const QColor& text) {
  constexpr int kSpacing = 16;
  // These metrics come from the painter's font, so the caller must have set the font the layout
  // was measured with.
  const QFontMetrics metrics = painter.fontMetrics();
  int y = area.top();
  for (const std::vector<LegendEntry>& row : layout.rows) {
    int width = 0;
    for (const LegendEntry& entry : row) width += (width > 0 ? kSpacing : 0) + EntryWidth(metrics, entry);
    int x = area.left() + (area.width() - width) / 2;
    for (const LegendEntry& entry : row) {
      const int middle = y + metrics.height() / 2;
      if (entry.line) {
        painter.setPen(QPen(entry.colour, 2));
        painter.drawLine(x, middle, x + kMarker, middle);
      } else {
        painter.setPen(QPen(entry.colour.darker(120), 1));
        painter.setBrush(entry.colour);
        // The half pixels put the one-pixel outline onto whole pixels: a box of 9 with its outline
        // covers the 10 of kMarker.
        painter.drawRect(QRectF(x + 0.5, middle - kMarker / 2.0 + 0.5, kMarker - 1, kMarker - 1));
      }
      painter.setPen(text);
      painter.drawText(QRect(x + kMarker + 4, y, width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       entry.name);
      x += EntryWidth(metrics, entry) + kSpacing;
    }
    y += metrics.height();
  }
}

}  // namespace

BarChart::BarChart(QWidget* parent) : QWidget(parent) {
  // Tells Qt not to clear the background first, so paintEvent() has to fill the whole widget
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void BarChart::SetTitle(const QString& title) {
  title_ = title;
  update();
}

void BarChart::SetSlots(const QStringList& labels, const QString& axis_title) {
  slots_ = labels;
  slot_title_ = axis_title;
  update();
}

void BarChart::SetBars(std::vector<Bars> bars, double width) {
  bars_ = std::move(bars);
  // Keeps bars visible and inside their slot, whatever width is asked for.
  bar_width_ = std::clamp(width, 0.05, 1.0);
  update();
}

void BarChart::SetLevels(std::vector<Level> levels) {
  levels_ = std::move(levels);
  update();
}

void BarChart::SetChosen(int slot, const QString& name, const QColor& colour) {
  chosen_name_ = name;
  chosen_colour_ = colour;
  SetChosenSlot(slot);
}

void BarChart::SetChosenSlot(int slot) {
  chosen_slot_ = slot;
  update();
}

void BarChart::SetValueAxis(double top, int decimals, const QString& suffix) {
  // ValueSteps() takes the logarithm of top_, so zero, negative, infinite and NaN tops are
  // replaced by 1 here.
  top_ = std::isfinite(top) && top > 0 ? top : 1;
  decimals_ = std::clamp(decimals, 0, 9);
  suffix_ = suffix;
  update();
}

BarChart::Steps BarChart::ValueSteps() const {
  // About five steps of 1, 2 or 5 times a power of ten; whole steps for
  // whole numbers.
  const double raw = top_ / 5;
  // The power of ten at or just below `raw`. As `raw` is less than ten times that, the starting
  // value of 10 * magnitude is large enough when 1, 2 and 5 all fall short. A top of 12 gives raw
  // 2.4, step 5 and 3 steps, up to 15; a top of 37 gives raw 7.4, step 10 and 4 steps, up to 40.
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  double step = 10 * magnitude;
  for (double factor : {1.0, 2.0, 5.0}) {
    // The small tolerance keeps a rounding error from passing over a factor that fits exactly,
    // such as 2 for a top of 10.
    if (factor * magnitude >= raw * (1 - 1e-9)) {
      step = factor * magnitude;
      break;
    }
  }
  // A top of 2 would get a step of 0.5; without decimals it becomes 1, and the axis has 2 steps.
  if (decimals_ == 0) step = std::max(step, 1.0);
  Steps steps;
  steps.step = step;
  // Rounds up so that the axis reaches top_, again with a tolerance so that a rounding error adds
  // no step. At least one step keeps the axis from having zero height in value, by which
  // paintEvent() divides.
  steps.count = std::max(1, static_cast<int>(std::ceil(top_ / step - 1e-9)));
  return steps;
}

// Has to list the names in the order in which paintEvent() collects its legend entries: bars,
// chosen slot, levels.
QStringList BarChart::LegendNames() const {
  QStringList names;
  for (const Bars& b : bars_) names << b.name;
  if (!chosen_name_.isEmpty()) names << chosen_name_;
  for (const Level& l : levels_) names << l.name;
  return names;
}

QStringList BarChart::ValueLabels() const {
  const Steps steps = ValueSteps();
  QStringList labels;
  // Zero has a label too, so there is one more label than there are steps; paintEvent() picks them
  // by the same index.
  for (int i = 0; i <= steps.count; ++i) labels << german::Decimal(i * steps.step, decimals_) + suffix_;
  return labels;
}

QSize BarChart::sizeHint() const { return {480, 320}; }

QSize BarChart::minimumSizeHint() const { return {240, 220}; }

void BarChart::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The frame of the card depends on the focus, so it is painted again here and in
  // focusOutEvent().
  update();
}

void BarChart::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void BarChart::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPalette& colours = palette();
  const QColor text = colours.color(QPalette::Text);
  QColor grid = text;
  grid.setAlpha(40);
  QColor axis = text;
  axis.setAlpha(140);
  painter.fillRect(rect(), colours.color(QPalette::Window));

  // The card: the base colour, framed in the highlight colour while the
  // chart has the focus.
  const QRectF card = QRectF(rect()).adjusted(kOuter + 0.5, kOuter + 0.5, -kOuter - 0.5, -kOuter - 0.5);
  painter.setBrush(colours.color(QPalette::Base));
  painter.setPen(hasFocus() ? QPen(colours.color(QPalette::Highlight), 3) : QPen(grid, 1));
  painter.drawRoundedRect(card, kRadius, kRadius);

  // From here on `inner` shrinks as the parts take their space: the title from the top, then the
  // legend, the axis title and the slot labels from the bottom. What remains holds the value
  // labels and the plot, so the order of these steps is the order on the screen.
  QRect inner = rect().adjusted(kOuter + kInner, kOuter + kGap, -kOuter - kInner, -kOuter - kGap);
  const QFontMetrics metrics = fontMetrics();
  painter.setPen(text);
  if (!title_.isEmpty()) {
    painter.drawText(QRect(inner.left(), inner.top(), inner.width(), metrics.height()), Qt::AlignCenter,
                     metrics.elidedText(title_, Qt::ElideRight, inner.width()));
    inner.setTop(inner.top() + metrics.height() + kGap);
  }

  std::vector<LegendEntry> entries;
  for (const Bars& b : bars_) entries.push_back({b.name, b.colour, false});
  if (!chosen_name_.isEmpty()) entries.push_back({chosen_name_, chosen_colour_, false});
  for (const Level& l : levels_) entries.push_back({l.name, l.colour, true});
  const LegendLayout legend = LayOutLegend(entries, metrics, inner.width());
  // QRect::bottom() is the last row inside the rectangle, hence the + 1: with a bottom of 99, a
  // legend 20 high starts at 80 and ends at 99.
  const QRect legend_area(inner.left(), inner.bottom() - legend.height + 1, inner.width(), legend.height);
  inner.setBottom(legend_area.top() - kGap - 1);

  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics bold_metrics(bold);
  QRect slot_title_area;
  if (!slot_title_.isEmpty()) {
    slot_title_area =
        QRect(inner.left(), inner.bottom() - bold_metrics.height() + 1, inner.width(), bold_metrics.height());
    inner.setBottom(slot_title_area.top() - 2);
  }
  const int slot_labels_top = inner.bottom() - metrics.height() + 1;
  inner.setBottom(slot_labels_top - kTick - 1);

  const Steps steps = ValueSteps();
  const QStringList value_labels = ValueLabels();
  int label_width = 0;
  for (const QString& label : value_labels) label_width = std::max(label_width, metrics.horizontalAdvance(label));
  // The widest value label sets the left margin. Half a line stays free above the plot because the
  // topmost label is centred on its grid line and reaches that far up.
  const QRectF plot(inner.left() + label_width + kGap, inner.top() + metrics.height() / 2.0,
                    inner.width() - label_width - kGap, inner.height() - metrics.height() / 2.0);
  // With too little room for a plot, the card, title and legend are still drawn.
  if (plot.width() < 10 || plot.height() < 10) {
    DrawLegend(painter, legend, legend_area, text);
    return;
  }
  const double axis_top = steps.step * steps.count;
  // Turns a value into a height on the screen, where y grows downwards. Values beyond the axis are
  // held at its ends, so bars and levels can't leave the plot.
  auto y_of = [&](double value) { return plot.bottom() - std::clamp(value / axis_top, 0.0, 1.0) * plot.height(); };

  // The value axis: a grid line and a label per step.
  for (int i = 0; i <= steps.count; ++i) {
    const double y = y_of(i * steps.step);
    painter.setPen(QPen(i == 0 ? axis : grid, 1));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setPen(text);
    painter.drawText(QRectF(inner.left(), y - metrics.height() / 2.0, label_width, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, value_labels.at(i));
  }

  // The bars, side by side in their slot.
  const int slot_count = static_cast<int>(slots_.size());
  if (slot_count > 0) {
    const double slot_width = plot.width() / slot_count;
    const double group = slot_width * bar_width_;
    // Without bars there is nothing to divide by; the slots and their labels are still drawn.
    const double bar = bars_.empty() ? group : group / static_cast<double>(bars_.size());
    for (int slot = 0; slot < slot_count; ++slot) {
      const double left = plot.left() + slot * slot_width + (slot_width - group) / 2;
      for (std::size_t set = 0; set < bars_.size(); ++set) {
        const std::vector<double>& values = bars_[set].values;
        // The length is tested before the value is read, as a set may be shorter than the slots.
        // Written as !(x > 0), the test skips NaN as well as zero and negative values.
        if (slot >= static_cast<int>(values.size()) || !(values[slot] > 0)) continue;
        // In the chosen slot the bars of all sets take this colour.
        const QColor colour = slot == chosen_slot_ ? chosen_colour_ : bars_[set].colour;
        const double top = y_of(values[slot]);
        const QRectF shape(left + static_cast<double>(set) * bar, top, bar, plot.bottom() - top);
        // An outline would cover much of a narrow bar. At 600 pixels for 100 slots, a width of 0.8
        // and two sets, a bar is 2.4 pixels wide and is drawn without one.
        painter.setPen(bar >= 4 ? QPen(colour.darker(120), 1) : Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRect(bar >= 4 ? shape.adjusted(0.5, 0, -0.5, 0) : shape);
      }
    }

    // The slots' labels, each under its slot with a tick; a label that
    // would touch the one before is left out.
    double free_from = -1e9;
    for (int slot = 0; slot < slot_count; ++slot) {
      const QString& label = slots_.at(slot);
      if (label.isEmpty()) continue;
      const double middle = plot.left() + (slot + 0.5) * slot_width;
      const int width = metrics.horizontalAdvance(label);
      // With slots of 10 pixels, labels of 14 and a space of 4, the first label spans -2 to 12 and
      // blocks up to 16. The second would start at 8 and is left out; the third starts at 18 and
      // is drawn.
      if (middle - width / 2.0 < free_from) continue;
      painter.setPen(QPen(axis, 1));
      painter.drawLine(QPointF(middle, plot.bottom()), QPointF(middle, plot.bottom() + kTick));
      painter.setPen(text);
      painter.drawText(QRectF(middle - width / 2.0 - 2, slot_labels_top, width + 4, metrics.height()), Qt::AlignCenter,
                       label);
      // Moves on only when a label was drawn, so one that was left out takes no room from the
      // next.
      free_from = middle + width / 2.0 + metrics.horizontalAdvance(QLatin1Char(' '));
    }
  }

  // The levels, across the whole plot.
  for (const Level& level : levels_) {
    // Drawn after the bars so that the line stays visible across them.
    const double y = y_of(level.value);
    painter.setPen(QPen(level.colour, 1.5));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
  }

  if (!slot_title_.isEmpty()) {
    painter.setFont(bold);
    painter.setPen(text);
    painter.drawText(slot_title_area, Qt::AlignCenter, slot_title_);
    // DrawLegend() measures with the painter's font, and the legend was laid out in the normal
    // one, not in bold.
    painter.setFont(font());
  }
  DrawLegend(painter, legend, legend_area, text);
}

}  // namespace tessaplex
