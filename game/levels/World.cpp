/*
 * Builds a pack's level list from its catalogue table on first demand and keeps the player's best
 * level in the preferences. Both Get overloads share one lazy fill, while progress reads need just
 * the level count. Packs are found by key, and an unknown key gives nullptr from MakeWorldByKey.
 */
#include "game/levels/World.h"

#include <algorithm>
#include <cstring>

#include "engine/Prefs.h"

namespace {
// One allocation for the whole pack, then a plain copy of each entry's codes.
void AppendTable(std::vector<Level>& list, std::span<const CatalogueEntry> table) {
  list.reserve(list.size() + table.size());
  for (const CatalogueEntry& e : table) {
    Level::Grid grid;
    // The raw copy below is sound only while both sides have the same byte size, so a change to
    // either type stops the build here.
    static_assert(sizeof(grid) == sizeof(e.codes));
    std::memcpy(grid.data(), e.codes, sizeof(grid));
    list.emplace_back(e.start, e.end, grid);
  }
}
}  // namespace

const std::vector<Level>& World::Get() {
  if (list.empty()) Fill();
  return list;
}

const Level* World::Get(int _id) {
  const auto& levels = Get();
  // Ids start at 1: in a pack of 20, id 20 is index 19, while 0 and 21 give nullptr.
  if (_id < 1 || static_cast<size_t>(_id - 1) >= levels.size()) return nullptr;
  return &levels[static_cast<size_t>(_id - 1)];
}

int World::Count() { return static_cast<int>(LevelCount()); }

int World::bestPassed() {
  int best = Prefs::Current().GetInt("best_passed_" + Key(), 0);
  if (const char* legacy = LegacyProgressKey()) best = std::max(best, Prefs::Current().GetInt(legacy, 0));
  // A stored 30 in a pack of 20 reads as 20, so progress stays within the pack.
  return std::min(best, Count());
}

void World::SetBestPassed(int lvl) {
  // Compares with the merged record, so replaying level 3 after passing 7 writes nothing, even
  // when the 7 comes from the legacy key.
  if (bestPassed() < lvl) Prefs::Current().SetInt("best_passed_" + Key(), lvl);
}

std::unique_ptr<World> World::getFromEnum(Enum) { return std::make_unique<WorldBeginner>(); }

void PackWorld::Fill() { AppendTable(list, m_pack.table); }

// The rows of the packs named in code; the pack table's test checks that each is there.
WorldBeginner::WorldBeginner() : PackWorld(*PackInfo::ByKey("beginner")) {}
WorldMedium::WorldMedium() : PackWorld(*PackInfo::ByKey("medium")) {}
WorldHard::WorldHard() : PackWorld(*PackInfo::ByKey("hard")) {}
WorldExtra::WorldExtra() : PackWorld(*PackInfo::ByKey("extra")) {}

std::unique_ptr<World> MakeWorldByKey(const std::string& key) {
  const PackInfo* pack = PackInfo::ByKey(key);
  return pack ? std::make_unique<PackWorld>(*pack) : nullptr;
}
