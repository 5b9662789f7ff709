// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis benchmark's two pictures as SVG text: success against the
// letters per key character, and the reliability of the reported
// confidence. Plain text with a viewBox, a white ground and no fonts of
// its own, so that a browser shows it sharp at any size and on a dark page.

#include <string>
#include <utility>
#include <vector>

#include "bench/eval_support.h"

namespace tessaplex::bench {

// One line of a panel: points (x, y in 0..1) joined in the order given.
struct ChartLine {
  std::string label;
  std::string colour;  // an SVG colour, "#1f5fa8"
  bool dashed = false;
  std::vector<std::pair<double, double>> points;
};

struct ChartPanel {
  std::string title;
  std::vector<ChartLine> lines;
};

// Panels side by side with a shared y axis of 0–100 % and a shared legend
// (the first panel's labels). A dashed upright line marks `marker_x`.
struct LineChart {
  std::string title;
  std::string note;  // what data the chart shows, under the title
  std::string x_label;
  std::string y_label;
  double x_max = 1;  // the x axis runs from 0 to x_max, ticks at whole numbers
  double marker_x = 0;
  std::string marker_label;
  std::vector<ChartPanel> panels;
};

[[nodiscard]] std::string LineChartSvg(const LineChart& chart);

// A reliability diagram of `bands`: for each band a bar over its range as
// high as its share of right keys, a dot at (mean reported, share right)
// with the 95 % interval of the share, the diagonal where both agree, a
// strip of ±5 points around it, and beside the plot the keys, mean
// reported and share right of each band. Empty bands are left out.
[[nodiscard]] std::string ReliabilitySvg(const std::vector<ConfidenceBand>& bands, const std::string& title,
                                         const std::string& note);

// Writes `text` to `path`; false when it cannot be written whole.
[[nodiscard]] bool WriteTextFile(const std::string& path, const std::string& text);

}  // namespace tessaplex::bench
