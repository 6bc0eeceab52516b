/*
 * Checks level tables and gathers faults as text instead of stopping at the first. Run compares
 * table sizes and drawn levels, then makes one pass that applies EntryFaults to each entry and
 * looks for repeated grids, and ends with the pack figures and the climb check. Faults therefore
 * come out grouped by check, not by level. Compiled supplies the built-in tables, but Run takes
 * whatever tables its caller passes.
 */
#include "tools/levels/CatalogueCheck.h"

#include <array>
#include <map>

#include "game/levels/LevelPath.h"
#include "game/levels/PackInfo.h"
#include "tools/levels/ClimbCheck.h"
#include "tools/levels/DrawnLevel.h"
#include "tools/levels/PackFigures.h"
#include "tools/levels/PackReport.h"

namespace {
// Levels are numbered from 1 in messages, so index 0 reads as "level 1".
std::string Where(const CatalogueCheck::Table& table, size_t index) {
  return std::string(table.targets->key) + " level " + std::to_string(index + 1);
}

bool SameEntry(const CatalogueEntry& a, const CatalogueEntry& b) {
  if (a.start != b.start || a.end != b.end) return false;
  for (int i = 0; i < 48; ++i)
    if (a.codes[i] != b.codes[i]) return false;
  return true;
}
}  // namespace

std::vector<CatalogueCheck::Table> CatalogueCheck::Compiled() {
  std::vector<Table> tables;
  // A Table owns nothing: the targets and entries it points to must outlive it.
  for (const PackInfo& pack : PackInfo::All()) tables.push_back({&PackTargets::Of(pack.key), pack.table});
  return tables;
}

std::vector<std::string> CatalogueCheck::EntryFaults(const CatalogueEntry& e) {
  std::vector<std::string> faults;
  for (int i = 0; i < 48; ++i)
    if (e.codes[i] < 0 || e.codes[i] > 6)
      faults.push_back("code " + std::to_string(e.codes[i]) + " at row " + std::to_string(i / 6) + " column " +
                       std::to_string(i % 6) + " is outside 0..6");
  if (e.start < 1 || e.start > 5) faults.push_back("start " + std::to_string(e.start) + " is outside 1..5");
  if (e.end < 0 || e.end > 5) faults.push_back("end " + std::to_string(e.end) + " is outside 0..5");
  // Stop here on a range fault, since start and end are used as indexes below and the trace needs
  // valid codes.
  if (!faults.empty()) return faults;
  // Row 7 is the top, so start 3 reads cell 45; the drain is in row 0, where the column is the
  // index.
  const int32_t source = e.codes[7 * 6 + e.start];
  const int32_t drain = e.codes[e.end];
  // These codes open upwards, and the drain's 1, 3 and 6 open downwards; the straight tile 2 is
  // refused at both ends.
  if (source != 1 && source != 4 && source != 5)
    faults.push_back("source cell holds " + std::to_string(source) + ", not 1, 4 or 5");
  if (drain != 1 && drain != 3 && drain != 6)
    faults.push_back("drain cell holds " + std::to_string(drain) + ", not 1, 3 or 6");
  const LevelPath path = LevelPath::Trace(e.start, e.end, e.codes);
  if (!path.Reached())
    faults.push_back(std::string(path.Reason()) + " (after " + std::to_string(path.length) + " tiles)");
  return faults;
}

std::vector<std::string> CatalogueCheck::Run(std::span<const Table> tables) {
  std::vector<std::string> faults;
  for (const Table& table : tables)
    if (static_cast<int>(table.entries.size()) != table.targets->levels)
      faults.push_back(std::string(table.targets->key) + ": " + std::to_string(table.entries.size()) +
                       " levels, expected " + std::to_string(table.targets->levels));

  for (const DrawnLevel& drawn : DrawnLevel::All()) {
    for (const Table& table : tables) {
      if (table.targets->key != drawn.pack) continue;
      const size_t index = static_cast<size_t>(drawn.id - 1);
      // A table too short to hold the drawn level counts as a difference, and the size test must
      // come first to keep the index in range.
      if (index >= table.entries.size() || !SameEntry(table.entries[index], drawn.entry))
        faults.push_back(Where(table, index) + ": differs from its drawing");
    }
  }

  // Keyed by the cell codes alone and shared by all tables, so equal grids clash even across packs
  // or with different start and end columns.
  std::map<std::array<int32_t, 48>, std::string> seen;
  for (const Table& table : tables) {
    for (size_t i = 0; i < table.entries.size(); ++i) {
      for (const std::string& fault : EntryFaults(table.entries[i])) faults.push_back(Where(table, i) + ": " + fault);
      std::array<int32_t, 48> grid;
      std::copy(std::begin(table.entries[i].codes), std::end(table.entries[i].codes), grid.begin());
      // emplace keeps the first holder, so a third copy is also reported against the first.
      const auto [it, fresh] = seen.emplace(grid, Where(table, i));
      if (!fresh) faults.push_back(Where(table, i) + ": same grid as " + it->second);
    }
  }

  for (const Table& table : tables) {
    for (const FigureRow& row : PackReport::Compare(PackFigures::Of(table.entries), *table.targets))
      if (!row.ok)
        faults.push_back(std::string(table.targets->key) + ": " + row.figure + " is " + row.actual + ", target " +
                         row.target);
  }
  for (std::string& fault : ClimbCheck::Run(tables)) faults.push_back(std::move(fault));
  return faults;
}
