#pragma once
// A pack of levels and the player's progress in it.
//
// Lifecycle: a World starts with an empty list; the first Get() or Get(id)
// fills it through Fill(), once per object. Count() and bestPassed() need no
// list where the pack knows its size (LevelCount), so menus that only show
// progress never copy a pack. Screens make new pack objects freely; each
// fills its own list. Progress lives in the
// preferences store under "best_passed_" + Key(). Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "game/levels/Level.h"
#include "game/levels/PackInfo.h"

class World {
 public:
  enum class Enum { BEGINNER = 0 };

  World() = default;
  virtual ~World() = default;

  virtual std::string Key() const { return ""; }

  // The level list, filled on first use.
  const std::vector<Level>& Get();
  // Level `_id` (1-based), or nullptr past the pack's end.
  const Level* Get(int _id);
  int Count();

  int bestPassed();
  void SetBestPassed(int lvl);
  bool NotYetUnlocked(int lvl) { return bestPassed() + 1 < lvl; }
  bool AlreadyPassed(int lvl) { return bestPassed() >= lvl; }

  static std::unique_ptr<World> getFromEnum(Enum world);

 protected:
  // Appends the pack's levels to `list`; the base appends nothing.
  virtual void Fill() {}
  // How many levels Fill() appends; the base fills to count them.
  virtual size_t LevelCount() { return Get().size(); }

  std::vector<Level> list;

 private:
  // An older progress record read beside "best_passed_" + Key(); the base has none.
  virtual const char* LegacyProgressKey() const { return nullptr; }
};

// A pack of the table in PackInfo.h: key, levels and any older progress
// record come from its row, which outlives every World.
class PackWorld : public World {
 public:
  explicit PackWorld(const PackInfo& pack) : m_pack(pack) {}

  std::string Key() const override { return m_pack.key; }
  const PackInfo& Info() const { return m_pack; }

 protected:
  void Fill() override;
  size_t LevelCount() override { return m_pack.table.size(); }

 private:
  const char* LegacyProgressKey() const override { return m_pack.legacyProgressKey; }

  const PackInfo& m_pack;
};

// The packs by name, for code that means one of them in particular.
class WorldBeginner : public PackWorld {
 public:
  WorldBeginner();
};

class WorldMedium : public PackWorld {
 public:
  WorldMedium();
};

class WorldHard : public PackWorld {
 public:
  WorldHard();
};

class WorldExtra : public PackWorld {
 public:
  WorldExtra();
};

// The pack named by its key (a row of PackInfo::All()), or nullptr.
std::unique_ptr<World> MakeWorldByKey(const std::string& key);
