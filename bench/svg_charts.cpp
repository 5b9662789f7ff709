// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/svg_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace tessaplex::bench {
namespace {

// Sizes in the picture's own units; the viewBox scales them all alike.
constexpr double kPlotWidth = 300;
constexpr double kPlotHeight = 240;
constexpr double kPanelGap = 40;
constexpr double kLeft = 70;  // room for the y axis' label and ticks
constexpr double kTop = 96;   // title and note
constexpr double kFont = 13;
constexpr const char* kGrid = "#d9d9d9";
constexpr const char* kInk = "#222222";
constexpr const char* kMuted = "#555555";

// One decimal is enough for coordinates: 123.456 becomes "123.5". The decimal sign follows the C
// locale, and it must stay a point, because a comma separates x from y in the point lists.
std::string Num(double v) {
  char out[32];
  std::snprintf(out, sizeof out, "%.1f", v);
  return out;
}

// Works through the text once, so the "&" of an entity just written is not escaped again. Quotes
// stay as they are, which is enough because Text puts the result between tags and not into an
// attribute.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Percent1(double share) {
  char out[32];
  std::snprintf(out, sizeof out, "%.1f %%", 100 * share);
  return out;
}

// Only `text` is escaped. `extra` goes into the opening tag as it stands, so it must begin with a
// blank and hold complete attributes. `y` is the baseline of the writing, not its top.
std::string Text(double x, double y, const std::string& text, const char* anchor = "start", double size = kFont,
                 const char* colour = kInk, const std::string& extra = "") {
  return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" font-size=\"" + Num(size) + "\" text-anchor=\"" + anchor +
         "\" fill=\"" + colour + "\"" + extra + ">" + Escape(text) + "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2, const char* colour, double width = 1,
                 const std::string& extra = "") {
  return "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" + Num(y2) + "\" stroke=\"" +
         colour + "\" stroke-width=\"" + Num(width) + "\"" + extra + "/>\n";
}

// Leaves the svg element open; the chart functions append the closing tag at their end. SVG paints
// in document order, so the white ground has to come before everything else.
std::string Open(double width, double height) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + Num(width) + " " + Num(height) + "\" width=\"" +
         Num(width) + "\" height=\"" + Num(height) +
         "\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\">\n<rect width=\"100%\" height=\"100%\" "
         "fill=\"#ffffff\"/>\n";
}

// The title and the note about the data, at the top left; the note's
// lines end at each "\n".
std::string Heading(const std::string& title, const std::string& note) {
  std::string out = Text(kLeft - 50, 28, title, "start", 17, kInk, " font-weight=\"bold\"");
  double y = 50;
  // With no further line break, `find` gives npos, which `min` turns into the note's length;
  // `from` then passes the length and the loop ends. An empty note still yields one empty text
  // element. Lines sit at 50, 66 and 82, so a fourth, at 98, would reach into the plot that begins
  // at 96.
  for (std::size_t from = 0; from <= note.size(); y += 16) {
    const std::size_t end = std::min(note.find('\n', from), note.size());
    out += Text(kLeft - 50, y, note.substr(from, end - from), "start", 12, kMuted);
    from = end + 1;
  }
  return out;
}

// The y axis of a share 0–100 % at plot origin (x0, y0 = top): grid and,
// when `labelled`, the tick labels.
std::string ShareGrid(double x0, double y0, double width, bool labelled) {
  std::string out;
  for (int p = 0; p <= 100; p += 25) {
    // SVG's y grows downwards, so the share is turned round: 100 % lies at y0, 25 % lies 180 units
    // below it and 0 % at the full 240.
    const double y = y0 + kPlotHeight * (1 - p / 100.0);
    out += Line(x0, y, x0 + width, y, kGrid);
    if (labelled) out += Text(x0 - 6, y + 4, std::to_string(p) + " %", "end", 11, kMuted);
  }
  return out;
}

}  // namespace

// Draws the panels side by side over one common share axis, labelled at the first panel only. The
// parts are appended from back to front: grid, axis, marker, then the lines with their dots.
std::string LineChartSvg(const LineChart& chart) {
  // Counting at least one panel keeps the width sensible for a chart without any, which still gets
  // its heading and axis labels. Two panels give 70 + 600 + 40 + 30 = 740.
  const double panels = static_cast<double>(std::max<std::size_t>(1, chart.panels.size()));
  const double width = kLeft + panels * kPlotWidth + (panels - 1) * kPanelGap + 30;
  const double legend_y = kTop + kPlotHeight + 62;
  const double height = legend_y + 30;
  std::string svg = Open(width, height) + Heading(chart.title, chart.note);
  // `x_max` must be above 0, as it divides here. Values outside the range are drawn on the plot's
  // edge instead of running into the next panel; with `x_max` 8, an x of 2 lies 75 units right of
  // x0.
  auto x_of = [&](double x0, double x) { return x0 + kPlotWidth * std::clamp(x / chart.x_max, 0.0, 1.0); };
  auto y_of = [&](double y) { return kTop + kPlotHeight * (1 - std::clamp(y, 0.0, 1.0)); };
  for (std::size_t p = 0; p < chart.panels.size(); ++p) {
    const ChartPanel& panel = chart.panels[p];
    const double x0 = kLeft + static_cast<double>(p) * (kPlotWidth + kPanelGap);
    svg += ShareGrid(x0, kTop, kPlotWidth, p == 0);
    // Ticks stand at whole numbers only, and a fraction in `x_max` is cut off: 8.5 gets ticks from
    // 0 to 8.
    for (int t = 0; t <= static_cast<int>(chart.x_max); ++t) {
      const double x = x_of(x0, t);
      svg += Line(x, kTop + kPlotHeight, x, kTop + kPlotHeight + 4, kMuted);
      svg += Text(x, kTop + kPlotHeight + 17, std::to_string(t), "middle", 11, kMuted);
    }
    svg += Line(x0, kTop + kPlotHeight, x0 + kPlotWidth, kTop + kPlotHeight, kMuted);
    svg += Text(x0 + kPlotWidth / 2, kTop - 8, panel.title, "middle", kFont, kInk, " font-weight=\"bold\"");
    const double mx = x_of(x0, chart.marker_x);
    svg += Line(mx, kTop, mx, kTop + kPlotHeight, "#b22222", 1.5, " stroke-dasharray=\"5 4\"");
    const double label_y = kTop + kPlotHeight / 2;
    // The label is turned about its own anchor point, 5 units left of the marker, so it reads
    // upwards along the line.
    svg += Text(mx - 5, label_y, chart.marker_label, "middle", 11, "#b22222",
                " transform=\"rotate(-90 " + Num(mx - 5) + " " + Num(label_y) + ")\"");
    for (const ChartLine& line : panel.lines) {
      // A point without a value (NaN: no texts measured there) breaks the
      // line: the runs on either side are drawn apart, never joined across
      // the gap, and a run of one point is its dot alone.
      std::vector<std::string> runs(1);
      std::string dots;
      for (auto [x, y] : line.points) {
        if (!std::isfinite(x) || !std::isfinite(y)) {
          // A new run is opened only after one that has points, so gaps at the start or in a row
          // add nothing. A gap at the end leaves one empty run, which the count below passes over.
          if (!runs.back().empty()) runs.emplace_back();
          continue;
        }
        runs.back() += Num(x_of(x0, x)) + "," + Num(y_of(y)) + " ";
        dots += "<circle cx=\"" + Num(x_of(x0, x)) + "\" cy=\"" + Num(y_of(y)) + "\" r=\"2.8\" fill=\"" + line.colour +
                "\"/>\n";
      }
      for (const std::string& points : runs) {
        // Each point was written with one blank after it, so the number of blanks is the number of
        // points, and a polyline needs two.
        if (std::count(points.begin(), points.end(), ' ') < 2) continue;
        svg += "<polyline fill=\"none\" stroke=\"" + line.colour + "\" stroke-width=\"2\"" +
               (line.dashed ? " stroke-dasharray=\"7 4\"" : "") + " points=\"" + points + "\"/>\n";
      }
      // The dots were gathered apart so that they are painted over this line's strokes.
      svg += dots;
    }
  }
  const double plots_right = kLeft + panels * kPlotWidth + (panels - 1) * kPanelGap;
  svg += Text((kLeft + plots_right) / 2, kTop + kPlotHeight + 38, chart.x_label, "middle");
  svg += Text(18, kTop + kPlotHeight / 2, chart.y_label, "middle", kFont, kInk,
              " transform=\"rotate(-90 18 " + Num(kTop + kPlotHeight / 2) + ")\"");
  if (!chart.panels.empty()) {
    double x = kLeft;
    // The legend is taken from the first panel alone, so the other panels need the same lines in
    // the same colours and dashes for it to hold for them.
    for (const ChartLine& line : chart.panels.front().lines) {
      svg += Line(x, legend_y - 4, x + 30, legend_y - 4, line.colour.c_str(), 2,
                  line.dashed ? " stroke-dasharray=\"7 4\"" : "");
      svg += Text(x + 36, legend_y, line.label);
      // The step is 30 for the sample stroke, 6 before the label, 10 after it and an estimated 8
      // per byte of the label: 10 bytes move the next entry 126 units on.
      x += 46 + 8.0 * static_cast<double>(line.label.size());
    }
  }
  return svg + "</svg>\n";
}

std::string ReliabilitySvg(const std::vector<ConfidenceBand>& bands, const std::string& title,
                           const std::string& note) {
  const double size = kPlotHeight + 120;  // the square plot
  const double table_x = kLeft + size + 50;
  const double width = table_x + 430;
  const double height = kTop + size + 60;
  std::string svg = Open(width, height) + Heading(title, note);
  auto x_of = [&](double share) { return kLeft + size * std::clamp(share, 0.0, 1.0); };
  auto y_of = [&](double share) { return kTop + size * (1 - std::clamp(share, 0.0, 1.0)); };
  // Where the share right lies within 5 points of the confidence reported.
  svg += "<polygon fill=\"#e8f2e0\" points=\"" + Num(x_of(0)) + "," + Num(y_of(0.05)) + " " + Num(x_of(0.95)) + "," +
         Num(y_of(1)) + " " + Num(x_of(1)) + "," + Num(y_of(1)) + " " + Num(x_of(1)) + "," + Num(y_of(0.95)) + " " +
         Num(x_of(0.05)) + "," + Num(y_of(0)) + " " + Num(x_of(0)) + "," + Num(y_of(0)) + "\"/>\n";
  for (int p = 0; p <= 100; p += 10) {
    const double s = p / 100.0;
    svg += Line(kLeft, y_of(s), kLeft + size, y_of(s), kGrid, 0.7);
    svg += Line(x_of(s), kTop, x_of(s), kTop + size, kGrid, 0.7);
    svg += Text(kLeft - 6, y_of(s) + 4, std::to_string(p) + " %", "end", 11, kMuted);
    svg += Text(x_of(s), kTop + size + 17, std::to_string(p), "middle", 11, kMuted);
  }
  svg += Line(x_of(0), y_of(0), x_of(1), y_of(1), kMuted, 1.2, " stroke-dasharray=\"5 4\"");
  for (const ConfidenceBand& band : bands) {
    // WilsonInterval and the share need at least one key. An empty band gets no bar here but keeps
    // its row in the table, with dashes for the two shares.
    if (band.keys == 0) continue;
    const double share = band.ShareRight();
    // The rectangle is given by its top edge and reaches down to the zero line. For the band 0.5
    // to 0.8 with 6 of 8 keys right, it starts at x 250, is 108 wide, and has its top at y 186 and
    // a height of 270.
    svg += "<rect x=\"" + Num(x_of(band.low)) + "\" y=\"" + Num(y_of(share)) + "\" width=\"" +
           Num(x_of(band.high) - x_of(band.low)) + "\" height=\"" + Num(y_of(0) - y_of(share)) +
           "\" fill=\"#1f5fa8\" fill-opacity=\"0.18\" stroke=\"#1f5fa8\" stroke-width=\"0.8\"/>\n";
    const auto [low, high] = WilsonInterval(band.right, band.keys);
    // The dot stands at the mean of the confidences reported, not at the band's middle, so its
    // height above or below the dashed diagonal shows directly how far the keys did better or
    // worse than reported.
    const double x = x_of(band.MeanReported());
    svg += Line(x, y_of(low), x, y_of(high), "#1f5fa8", 1.6);
    svg += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y_of(share)) + "\" r=\"4\" fill=\"#1f5fa8\"/>\n";
  }
  svg += Text(kLeft + size / 2, kTop + size + 38, "reported confidence (%)", "middle");
  svg += Text(18, kTop + size / 2, "share of right keys", "middle", kFont, kInk,
              " transform=\"rotate(-90 18 " + Num(kTop + size / 2) + ")\"");

  // The numbers behind the dots, one row per band.
  const double columns[] = {table_x, table_x + 95, table_x + 160, table_x + 300};
  double y = kTop + 10;
  const char* heads[] = {"band", "keys", "mean reported", "share right"};
  for (int c = 0; c < 4; ++c) svg += Text(columns[c], y, heads[c], "start", kFont, kInk, " font-weight=\"bold\"");
  for (const ConfidenceBand& band : bands) {
    y += 24;
    // Rounded because 100 times a bound may come out just under the whole number, which a plain
    // cast would cut to the one below.
    const std::string name = std::to_string(static_cast<int>(std::lround(100 * band.low))) + "–" +
                             std::to_string(static_cast<int>(std::lround(100 * band.high))) + " %";
    svg += Text(columns[0], y, name);
    svg += Text(columns[1], y, std::to_string(band.keys));
    svg += Text(columns[2], y, band.keys ? Percent1(band.MeanReported()) : "–");
    svg += Text(columns[3], y, band.keys ? Percent1(band.ShareRight()) : "–");
  }
  y += 40;
  svg += Text(table_x, y, "bar and dot: share of right keys in the band;", "start", 12, kMuted);
  svg += Text(table_x, y + 18, "dot at the band's mean reported confidence,", "start", 12, kMuted);
  svg += Text(table_x, y + 36, "line: its 95 % interval; green: within 5 points", "start", 12, kMuted);
  svg += Text(table_x, y + 54, "of the diagonal (confidence = share right)", "start", 12, kMuted);
  return svg + "</svg>\n";
}

bool WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // The stream buffers, so a full disk may show only when the bytes are really written; without
  // the flush, the state returned could still be good. A file that could not be opened gives false
  // too.
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace tessaplex::bench
