// The progress file: which keys it carries, how an import merges, and the
// backup the settings panel writes beside the store.
#include "game/levels/CatalogueVersion.h"
#include "game/levels/ProgressFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "support/ScratchDir.h"

namespace {

// A file that cannot be opened gives an empty string, which the JSON parser then rejects by
// throwing, so a missing backup still fails the test.
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(ProgressFile, CarriesTheProgressKeysOnly) {
  const struct {
    const char* key;
    int value;
    bool carried;
  } cases[] = {
      {"best_passed_beginner", 12, true},
      {"best_passed_extra", 0, true},
      {"best_level_passed", 30, true},  // the beginner pack's older record
      {"moves_medium_1", 9, true},
      {"moves_extra_1100", 40, true},
      {"best_passed_beginner", -1, false},  // no level is passed below none
      {"best_passed_expert", 3, false},     // no such pack
      {"best_passed_", 3, false},
      {"best_passed_beginner", 800, true},
      {"best_passed_beginner", 801, false},  // more levels passed than the pack has
      {"best_level_passed", 801, false},
      {"best_passed_extra", 1100, true},
      {"best_passed_extra", 1101, false},
      {"moves_hard_801", 9, false},  // past the pack's end
      {"moves_hard_0", 9, false},
      {"moves_hard_07", 9, false},
      {"moves_hard_x", 9, false},
      {"moves_hard", 9, false},
      {"hints_medium_1", 0, true},  // a pass with no hint
      {"hints_extra_1100", 7, true},
      {"hints_medium_1", -1, false},
      {"hints_hard_801", 1, false},
      {"hints_hard_07", 1, false},
      {"perfect_medium_1", 1, true},
      {"perfect_medium_1", 0, true},
      {"perfect_medium_1", 2, false},  // perfect or not
      {"perfect_medium_1", -1, false},
      {"perfect_beginner_801", 1, false},
      {"perfect_", 1, false},
      {"mute", 1, false},
      {"fx_mute", 1, false},
      {"HasBeenAskedToRate", 1, false},
      {"xtimer", 5, false},
      {"fullscreen", 1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ProgressFile::EntryError(c.key, c.value).empty(), c.carried) << c.key << " = " << c.value;
  EXPECT_EQ(ProgressFile::Of({{"best_passed_hard", 4}, {"mute", 1}, {"xtimer", 3}}),
            (ProgressFile::Entries{{"best_passed_hard", 4}}));
}

TEST(ProgressFile, AnImportKeepsTheBetterRecordOfEachKey) {
  const ProgressFile::Entries stored = {{"best_passed_beginner", 40}, {"best_passed_medium", 3}, {"moves_hard_2", 12},
                                        {"moves_hard_3", 8},          {"hints_hard_2", 2},       {"hints_hard_3", 0},
                                        {"perfect_hard_3", 1},        {"perfect_hard_4", 0},     {"mute", 1}};
  const ProgressFile::Entries incoming = {
      {"best_passed_beginner", 10},  // lower: kept as stored
      {"best_passed_medium", 9},     // higher: taken
      {"best_passed_hard", 1},       // new: taken
      {"moves_hard_2", 10},          // fewer moves: taken
      {"moves_hard_3", 20},          // more moves: kept as stored
      {"hints_hard_2", 1},           // fewer hints: taken
      {"hints_hard_3", 4},           // more hints: kept as stored
      {"perfect_hard_3", 0},         // a perfect pass stays
      {"perfect_hard_4", 1},         // and is taken
  };
  EXPECT_EQ(ProgressFile::Gains(stored, incoming), (ProgressFile::Entries{{"best_passed_hard", 1},
                                                                          {"best_passed_medium", 9},
                                                                          {"hints_hard_2", 1},
                                                                          {"moves_hard_2", 10},
                                                                          {"perfect_hard_4", 1}}));
  EXPECT_TRUE(ProgressFile::Gains(stored, stored).empty());
}

// An import that gains nothing leaves the store's file as it was: not
// written again (the same file, untouched since, the same bytes).
TEST(ProgressFile, AMergeThatGainsNothingLeavesTheStoreAlone) {
  Log::SetQuiet(true);
  ScratchDir dir;
  Prefs prefs;
  ASSERT_TRUE(prefs.Open(dir.Path()));
  ASSERT_TRUE(prefs.SetInts({{"best_passed_medium", 17}, {"moves_hard_2", 8}, {"mute", 1}}));
  struct stat before {};
  struct stat after {};
  ASSERT_EQ(::stat(prefs.Path().c_str(), &before), 0);
  const std::string bytes = Slurp(prefs.Path());
  EXPECT_EQ(ProgressFile::Merge(prefs, {{"best_passed_medium", 9}, {"moves_hard_2", 12}}), 0);
  EXPECT_EQ(ProgressFile::Merge(prefs, {}), 0);
  ASSERT_EQ(::stat(prefs.Path().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(Slurp(prefs.Path()), bytes);
}

TEST(ProgressFile, TheBackupGoesBesideTheStoreUnderTheDate) {
  Log::SetQuiet(true);
  ScratchDir dir;
  Prefs prefs;
  ASSERT_TRUE(prefs.Open(dir.Path()));
  prefs.SetInts({{"best_passed_medium", 17}, {"mute", 1}});
  std::string why;
  const std::string path = ProgressFile::ExportProgressBackup(prefs, dir.Path(), "2026-12-24", why);
  EXPECT_EQ(path, dir.File("progress-backup-2026-12-24.json")) << why;
  // The backup says which catalogue its records are of.
  EXPECT_EQ(nlohmann::json::parse(Slurp(path)),
            (nlohmann::json{{"best_passed_medium", 17}, {"catalogue_version", kCatalogueVersion}}));
  ProgressFile::Entries back;
  EXPECT_TRUE(ProgressFile::Read(path, back, why)) << why;
  EXPECT_EQ(back, (ProgressFile::Entries{{"best_passed_medium", 17}}));

  for (const char* notADate : {"", "24.12.2026", "../../x/12-24", "2026-12-24.json"}) {
    EXPECT_EQ(ProgressFile::ExportProgressBackup(prefs, dir.Path(), notADate, why), "") << notADate;
    EXPECT_NE(why.find("is not a date"), std::string::npos) << why;
  }
  EXPECT_EQ(ProgressFile::ExportProgressBackup(prefs, dir.File("missing"), "2026-12-24", why), "");
  EXPECT_NE(why.find(dir.File("missing/progress-backup-2026-12-24.json")), std::string::npos) << why;
}

}  // namespace
