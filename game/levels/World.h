#pragma once
// A pack of levels and the player's progress in it.
//
// Lifecycle: a World starts with an empty list; the first Get(), Get(id),
// Count() or bestPassed() fills it through Fill(), once per object. Screens
// make new pack objects freely; each fills its own list. Progress lives in the
// preferences store under "best_passed_" + Key(). Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "game/levels/Level.h"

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

  std::vector<Level> list;

 private:
  virtual bool ReadsLegacyBeginnerKey() const { return false; }
};

class WorldBeginner : public World {
 public:
  std::string Key() const override { return "beginner"; }

 protected:
  void Fill() override;

 private:
  bool ReadsLegacyBeginnerKey() const override { return true; }
};

class WorldMedium : public World {
 public:
  std::string Key() const override { return "medium"; }

 protected:
  void Fill() override;
};

class WorldHard : public World {
 public:
  std::string Key() const override { return "hard"; }

 protected:
  void Fill() override;
};

class WorldExtra : public World {
 public:
  std::string Key() const override { return "extra"; }

 protected:
  void Fill() override;
};

// The pack named by its key ("beginner", "medium", "hard", "extra"), or nullptr.
std::unique_ptr<World> MakeWorldByKey(const std::string& key);
