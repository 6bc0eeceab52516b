/*
 * Reduces a pack's level analyses to a few counts, medians and rank correlations, and prints them
 * as Markdown. Of() counts levels in one pass, then copies the difficulties into a list in id
 * order, which the trends and the medians by hundred rely on. The near-repeat counts are not
 * worked out here: they stay 0 until the caller fills them in, so the text should be made after
 * that.
 */
#include "tools/levels/DifficultyFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// A median or other half-step figure: whole numbers without decimals.
std::string Half(double value) { return value == std::floor(value) ? Fixed(value, 0) : Fixed(value, 1); }

// Only the plus is added here; a negative value brings its own minus from Fixed.
std::string Signed(double value) { return (value >= 0 ? "+" : "") + Fixed(value, 2); }

// Ranks from 1, ties sharing their mean rank.
std::vector<double> Ranks(std::span<const double> values) {
  // Sorts indices instead of the values, so each rank can be written back to the place its value
  // came from.
  std::vector<size_t> order(values.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
  std::vector<double> ranks(values.size());
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
    // i and j are the first and last sorted positions of a run of equal values, counted from 0.
    // For 5, 3, 5, 8 the two fives hold positions 1 and 2, so both get (1 + 2) / 2 + 1 = 2.5, and
    // the ranks come out as 2.5, 1, 2.5, 4.
    const double rank = (static_cast<double>(i) + static_cast<double>(j)) / 2.0 + 1.0;
    for (size_t k = i; k <= j; ++k) ranks[order[k]] = rank;
    i = j + 1;
  }
  return ranks;
}

std::vector<double> Difficulties(std::span<const LevelAnalysis> levels) {
  std::vector<double> values;
  for (const LevelAnalysis& a : levels) values.push_back(static_cast<double>(a.difficulty));
  return values;
}
}  // namespace

double DifficultyFigures::Median(std::vector<double> values) {
  if (values.empty()) return 0;
  // `values` is the function's own copy, so sorting it leaves the caller's id order alone.
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

double DifficultyFigures::TrendByOrder(std::span<const double> values) {
  const size_t n = values.size();
  if (n < 2) return 0;
  const std::vector<double> ranks = Ranks(values);
  // Sharing mean ranks among ties keeps the sum of the ranks, so one mean serves both lists even
  // when values repeat.
  const double mean = (static_cast<double>(n) + 1.0) / 2.0;  // of both rank lists
  double both = 0, orderSquares = 0, valueSquares = 0;
  for (size_t i = 0; i < n; ++i) {
    const double order = static_cast<double>(i + 1) - mean, value = ranks[i] - mean;
    both += order * value;
    orderSquares += order * order;
    valueSquares += value * value;
  }
  // For 5, 3, 5, 8 the sums are 3, 5 and 4.5, giving 3 / sqrt(22.5), about 0.63. Equal values all
  // share the mean rank, which makes valueSquares 0; the test avoids dividing by it. orderSquares
  // cannot be 0 with two or more values.
  return valueSquares > 0 ? both / std::sqrt(orderSquares * valueSquares) : 0.0;
}

DifficultyFigures DifficultyFigures::Of(const std::string& pack, std::span<const LevelAnalysis> levels) {
  DifficultyFigures f;
  f.pack = pack;
  f.levels = static_cast<int>(levels.size());
  for (const LevelAnalysis& a : levels) {
    if (a.routes > 1) ++f.moreThanOneRoute;
    if (a.liveChoices == 0) ++f.noLiveChoice;
    if (a.searchCut) ++f.searchesCut;
  }
  const std::vector<double> values = Difficulties(levels);
  f.median = Median(values);
  f.trend = TrendByOrder(values);
  // Capped at the pack's size so that both spans stay in range. A pack of 60 gives blocks of 60
  // and 0, and the empty one gets a trend of 0.
  const size_t block = std::min(values.size(), static_cast<size_t>(kBlock));
  f.trendFirst = TrendByOrder(std::span(values).first(block));
  f.trendRest = TrendByOrder(std::span(values).subspan(block));
  for (size_t i = 0; i < values.size(); i += kBlock) {
    // The last block ends with the pack, so 250 levels give medians over 100, 100 and 50 values.
    const auto end = values.begin() + static_cast<std::ptrdiff_t>(std::min(values.size(), i + kBlock));
    f.hundredMedians.push_back(Median({values.begin() + static_cast<std::ptrdiff_t>(i), end}));
  }
  return f;
}

std::string DifficultyFigures::Markdown() const {
  std::string md = "# " + pack + ": difficulty\n\n";
  md += "| figure | value |\n|---|---|\n";
  md += "| levels | " + std::to_string(levels) + " |\n";
  md += "| levels with more than one route | " + std::to_string(moreThanOneRoute) + " |\n";
  md += "| levels with no live choice | " + std::to_string(noLiveChoice) + " |\n";
  md += "| difficulty, median | " + Half(median) + " |\n";
  md += "| trend of the difficulty by level id (Spearman), whole pack | " + Signed(trend) + " |\n";
  md += "| trend, levels 1-100 | " + Signed(trendFirst) + " |\n";
  md += "| trend, levels 101-" + std::to_string(levels) + " | " + Signed(trendRest) + " |\n";
  md += "| near-repeat pairs within the pack | " + std::to_string(pairsWithin) + " |\n";
  md += "| near-repeat pairs with another pack | " + std::to_string(pairsAcross) + " |\n";
  // Shown only when a search hit its node budget, since that level's difficulty then counts just
  // the nodes visited up to there.
  if (searchesCut > 0) md += "| levels whose search was cut short | " + std::to_string(searchesCut) + " |\n";
  md += "\n| levels | difficulty, median |\n|---|---|\n";
  for (size_t b = 0; b < hundredMedians.size(); ++b) {
    // Turns the block index back into level ids: index 2 in a pack of 250 prints "201-250".
    const int first = static_cast<int>(b) * kBlock + 1;
    md += "| " + std::to_string(first) + "-" + std::to_string(std::min(first + kBlock - 1, levels)) + " | " +
          Half(hundredMedians[b]) + " |\n";
  }
  return md;
}

std::string DifficultyFigures::SummaryHeader() {
  // The columns must keep the order and number used by SummaryRow; the last one holds both
  // near-repeat counts.
  return "| pack | levels with more than one route | levels with no live choice | difficulty, median | "
         "trend by level id (Spearman) | trend, 1-100 | trend, 101-end | near-repeat pairs (within, across) |\n"
         "|---|---|---|---|---|---|---|---|\n";
}

std::string DifficultyFigures::SummaryRow() const {
  return "| " + pack + " | " + std::to_string(moreThanOneRoute) + " | " + std::to_string(noLiveChoice) + " | " +
         Half(median) + " | " + Signed(trend) + " | " + Signed(trendFirst) + " | " + Signed(trendRest) + " | " +
         std::to_string(pairsWithin) + ", " + std::to_string(pairsAcross) + " |\n";
}
