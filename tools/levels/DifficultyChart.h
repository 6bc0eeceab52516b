#pragma once
// A pack's difficulty by level id as an SVG picture, drawn here: a dot per
// level, each hundred's median as a line across its hundred, axes with their
// ticks and labels, and the pack's figures in the title.
#include <span>
#include <string>

#include "tools/levels/DifficultyFigures.h"
#include "tools/levels/LevelAnalysis.h"

class DifficultyChart {
 public:
  static std::string Svg(const std::string& pack, std::span<const LevelAnalysis> levels,
                         const DifficultyFigures& figures);
};
