#pragma once
// A pack's measured figures set beside its targets, one row per figure, with
// the verdict under the catalogue's tolerances. `stats` prints every row,
// `verify` fails on any row that is not ok.
#include <string>
#include <vector>

#include "tools/levels/PackFigures.h"
#include "tools/levels/PackTargets.h"

struct FigureRow {
  std::string figure;
  std::string actual;
  std::string target;  // the target with its tolerance
  bool ok;
};

class PackReport {
 public:
  static std::vector<FigureRow> Compare(const PackFigures& figures, const PackTargets& targets);
};
