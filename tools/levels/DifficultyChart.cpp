/*
 * Turns a pack's analysed levels and ready-made figures into one SVG string, built by appending
 * elements in painting order. The highest difficulty first fixes a Scale, and the grid, dots and
 * median lines then take their positions from that one object, so they agree with each other. SVG
 * paints later elements over earlier ones, which is why the grid comes first and the legend last.
 * The figures are printed as given; nothing here recomputes them.
 */
#include "tools/levels/DifficultyChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
constexpr double kWidth = 960, kHeight = 500;
constexpr double kLeft = 80, kRight = 30, kTop = 78, kBottom = 62;
// The plot area left inside the margins: 960 - 80 - 30 = 850 wide and 500 - 78 - 62 = 360 high.
constexpr double kPlotWidth = kWidth - kLeft - kRight, kPlotHeight = kHeight - kTop - kBottom;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// Whole numbers without decimals (medians may end in .5).
std::string Whole(double value) {
  char text[32];
  // 7 gives "7" and 7.5 gives "7.5"; a value with a finer fraction is rounded to one decimal.
  std::snprintf(text, sizeof text, value == std::floor(value) ? "%.0f" : "%.1f", value);
  return text;
}

std::string Figure(double value, int decimals) {
  char text[32];
  // The plus flag prints a sign for rises too, so 0.5 with two decimals reads "+0.50".
  std::snprintf(text, sizeof text, "%+.*f", decimals, value);
  return text;
}

std::string Text(double x, double y, const std::string& text, const char* anchor = "middle", int size = 13,
                 const char* extra = "") {
  // `extra` lands straight after a closing quote, so it must bring its own leading space. `text`
  // goes in as it is, as element content.
  return "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" text-anchor=\"" + anchor + "\" font-size=\"" +
         std::to_string(size) + "\"" + extra + ">" + text + "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2, const char* style) {
  return "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) + "\" y2=\"" + Number(y2) +
         "\" " + style + "/>\n";
}

// The difficulty runs on a square-root scale, so the many low levels spread
// out and the few far ones still fit.
class Scale {
 public:
  Scale(int levels, double highest) : m_levels(std::max(levels, 1)) {
    static const double kSteps[] = {0, 1, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000};
    for (double step : kSteps) {
      m_ticks.push_back(step);
      // Stops at the first step that covers the highest difficulty, and that step becomes the top
      // of the axis: 130 gives ticks up to 200. The floor of 10 keeps a pack of very low levels
      // from stretching over the full height. Above 50000 the steps run out and the top stays at
      // 50000.
      if (step >= std::max(highest, 10.0)) break;
    }
    m_top = m_ticks.back();
  }
  // Each level owns an equal slice of the width and sits in its middle. With 100 levels a slice is
  // 8.5 wide, so id 1 is at 80 + 4.25 = 84.25. Half ids fall on the borders between slices.
  double X(double id) const { return kLeft + (id - 0.5) / m_levels * kPlotWidth; }
  double Y(double value) const {
    // SVG's y grows downwards, so the height is taken off the plot's bottom edge. With a top of
    // 200, a value of 50 gives sqrt(0.25) = 0.5, half of 360, so y = 438 - 180 = 258. Clamping
    // keeps the root's argument from 0 to 1 and the point inside the plot.
    return kTop + kPlotHeight - std::sqrt(std::min(std::max(value, 0.0), m_top) / m_top) * kPlotHeight;
  }
  const std::vector<double>& Ticks() const { return m_ticks; }

 private:
  // At least 1, so X never divides by zero for an empty pack.
  double m_levels;
  double m_top = 10;
  std::vector<double> m_ticks;
};
}  // namespace

std::string DifficultyChart::Svg(const std::string& pack, std::span<const LevelAnalysis> levels,
                                 const DifficultyFigures& figures) {
  long highest = 0;
  for (const LevelAnalysis& a : levels) highest = std::max(highest, a.difficulty);
  const int count = static_cast<int>(levels.size());
  const Scale scale(count, static_cast<double>(highest));

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(kWidth) + "\" height=\"" +
                    Number(kHeight) + "\" viewBox=\"0 0 " + Number(kWidth) + " " + Number(kHeight) +
                    "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += Text(kWidth / 2, 28, pack + ": difficulty by level id", "middle", 18, " font-weight=\"bold\"");
  svg += Text(kWidth / 2, 50,
              "median " + Whole(figures.median) + ", Spearman by id " + Figure(figures.trend, 2) + " (1-100 " +
                  Figure(figures.trendFirst, 2) + ", 101-" + std::to_string(count) + " " +
                  Figure(figures.trendRest, 2) + "), " + std::to_string(figures.moreThanOneRoute) +
                  " levels with more than one route, " + std::to_string(figures.noLiveChoice) + " with no live choice",
              "middle", 12, " fill=\"#444\"");

  // Grid and axes.
  for (double tick : scale.Ticks()) {
    const double y = scale.Y(tick);
    svg += Line(kLeft, y, kLeft + kPlotWidth, y, "stroke=\"#e4e4e4\"");
    svg += Line(kLeft - 5, y, kLeft, y, "stroke=\"#333\"");
    svg += Text(kLeft - 9, y + 4, Whole(tick), "end", 12);
  }
  for (int id = 0; id <= count; id += DifficultyFigures::kBlock) {
    // Id 0 gives the plot's left edge and id 100 the border between levels 100 and 101, where the
    // median lines also break.
    const double x = scale.X(id + 0.5);  // between level id and the next
    svg += Line(x, kTop, x, kTop + kPlotHeight, "stroke=\"#e4e4e4\"");
    svg += Line(x, kTop + kPlotHeight, x, kTop + kPlotHeight + 5, "stroke=\"#333\"");
    svg += Text(x, kTop + kPlotHeight + 20, std::to_string(id), "middle", 12);
  }
  svg += Line(kLeft, kTop, kLeft, kTop + kPlotHeight, "stroke=\"#333\"");
  svg += Line(kLeft, kTop + kPlotHeight, kLeft + kPlotWidth, kTop + kPlotHeight, "stroke=\"#333\"");
  svg += Text(kLeft + kPlotWidth / 2, kHeight - 18, "level id", "middle", 13);
  // The label turns about its own anchor point, (22, 258), so it stays in place and reads upwards.
  // The rotation centre must follow if the label is moved.
  svg += Text(22, kTop + kPlotHeight / 2, "difficulty (square-root scale)", "middle", 13,
              (" transform=\"rotate(-90 22 " + Number(kTop + kPlotHeight / 2) + ")\"").c_str());

  // A dot per level, then each hundred's median over its hundred.
  svg += "<g fill=\"#2f6db5\" fill-opacity=\"0.45\">\n";
  for (int i = 0; i < count; ++i)
    svg += "<circle cx=\"" + Number(scale.X(i + 1)) + "\" cy=\"" +
           Number(scale.Y(static_cast<double>(levels[static_cast<size_t>(i)].difficulty))) + "\" r=\"2.2\"/>\n";
  svg += "</g>\n";
  for (size_t b = 0; b < figures.hundredMedians.size(); ++b) {
    const int first = static_cast<int>(b) * DifficultyFigures::kBlock + 1;
    // The last block may be short: with 250 levels the third runs from 201 to 250, and its line
    // ends at the plot's right edge instead of past it.
    const int last = std::min(first + DifficultyFigures::kBlock - 1, count);
    const double y = scale.Y(figures.hundredMedians[b]);
    svg += Line(scale.X(first - 0.5), y, scale.X(last + 0.5), y, "stroke=\"#d2461e\" stroke-width=\"3\"");
  }

  // Legend, top left inside the plot.
  const double lx = kLeft + 14, ly = kTop + 14;
  // Painted after the dots and medians, so the nearly opaque box keeps the legend readable where
  // data lies beneath it.
  svg += "<rect x=\"" + Number(lx - 8) + "\" y=\"" + Number(ly - 10) +
         "\" width=\"230\" height=\"42\" fill=\"white\" fill-opacity=\"0.85\" stroke=\"#ccc\"/>\n";
  svg += "<circle cx=\"" + Number(lx + 6) + "\" cy=\"" + Number(ly) + "\" r=\"3\" fill=\"#2f6db5\"/>\n";
  svg += Text(lx + 20, ly + 4, "a level", "start", 12);
  svg += Line(lx, ly + 20, lx + 14, ly + 20, "stroke=\"#d2461e\" stroke-width=\"3\"");
  svg += Text(lx + 20, ly + 24, "median of each hundred levels", "start", 12);
  svg += "</svg>\n";
  return svg;
}
