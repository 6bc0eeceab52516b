#pragma once
// `aqueduct-levels report`: every level of every pack through LevelAnalysis,
// the near-repeat pairs across the whole catalogue, and each pack's figures.
// Write() puts, per pack, a chart of the difficulty by level id
// (PACK-difficulty.svg) and its table (PACK-difficulty.md) into a folder,
// with the summary of all packs and the list of near-repeat pairs.
#include <span>
#include <string>
#include <vector>

#include "tools/levels/CatalogueCheck.h"
#include "tools/levels/DifficultyFigures.h"
#include "tools/levels/LevelAnalysis.h"
#include "tools/levels/NearRepeats.h"

class DifficultyReport {
 public:
  struct Pack {
    std::string key;
    std::vector<LevelAnalysis> levels;
    DifficultyFigures figures;
  };

  static DifficultyReport Of(std::span<const CatalogueCheck::Table> tables);

  // The summary table of all packs and the near-repeat total, in Markdown.
  std::string Summary() const;
  // The pairs, one line each: "pack id ~ pack id: how".
  std::string PairList() const;
  // False with the reason in `error` when the folder or a file cannot be written.
  bool Write(const std::string& folder, std::string& error) const;

  std::vector<Pack> packs;
  std::vector<NearRepeat> pairs;
  double analysisSeconds = 0;  // LevelAnalysis over every level
  double pairSeconds = 0;      // the near-repeat search

 private:
  std::string Name(size_t level) const;  // "pack id" of an index into the whole catalogue
};
