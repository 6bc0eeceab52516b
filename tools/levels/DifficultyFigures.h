#pragma once
// A pack's figures from the analysis of its levels (LevelAnalysis): how many
// have more than one route or no live choice, the difficulty's median, its
// trend by level id (Spearman's rank correlation, ties given their mean rank)
// over the pack and over its two blocks (levels 1-100 and 101-end), each
// hundred's median, and the near-repeat pairs it takes part in.
#include <span>
#include <string>
#include <vector>

#include "tools/levels/LevelAnalysis.h"

struct DifficultyFigures {
  static constexpr int kBlock = 100;

  std::string pack;
  int levels = 0;
  int moreThanOneRoute = 0;
  int noLiveChoice = 0;
  int searchesCut = 0;
  double median = 0;
  double trend = 0;                    // Spearman of difficulty by id, whole pack
  double trendFirst = 0;               // levels 1-100
  double trendRest = 0;                // levels 101-end
  std::vector<double> hundredMedians;  // levels 1-100, 101-200, ...
  int pairsWithin = 0;                 // near-repeat pairs with both levels in this pack
  int pairsAcross = 0;                 // with one level in another pack

  static DifficultyFigures Of(const std::string& pack, std::span<const LevelAnalysis> levels);

  // The median (the mean of the middle two for an even count); 0 for none.
  static double Median(std::vector<double> values);
  // Spearman's rank correlation of values against their order; 0 when either is constant.
  static double TrendByOrder(std::span<const double> values);

  // The pack's table in Markdown: the figures, then each hundred's median.
  std::string Markdown() const;
  // One line of the catalogue's summary table (see SummaryHeader).
  std::string SummaryRow() const;
  static std::string SummaryHeader();
};
