// The records of a level (its fewest moves, its fewest hints, a perfect pass)
// belong to the catalogue that gave the level: a store or a progress file of
// another catalogue version keeps its levels passed and loses those records,
// through the game's own start-up and its --import-progress.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/levels/CatalogueVersion.h"
#include "support/RunGame.h"

namespace {

const char* const kStore = "data/prefs.json";
const std::string kVersion = std::to_string(kCatalogueVersion);

// An old store's keys after the version key (or none): two passes, the older
// beginner record, a setting and one record of each kind.
const std::string kOldKeys =
    R"("best_passed_beginner": 41, "best_passed_hard": 7, "best_level_passed": 12, "mute": 1, "fx_mute": 0,
       "moves_hard_3": 12, "hints_hard_3": 2, "perfect_beginner_9": 1})";
const nlohmann::json kPassesKept{{"best_passed_beginner", 41},
                                 {"best_passed_hard", 7},
                                 {"best_level_passed", 12},
                                 {"mute", 1},
                                 {"fx_mute", 0},
                                 {"catalogue_version", kCatalogueVersion}};

void WriteFile(const GameRun& run, const std::string& file, const std::string& text) {
  std::ofstream(run.dir / file) << text;
}

TEST(RecordsVersion, AStoreOfAnotherCatalogueLosesOnlyItsPerLevelRecordsAtStartUp) {
  const struct {
    const char* what;
    std::string version;  // the stored "catalogue_version" and a comma, or "" for none
    std::string logged;   // the line that says so
  } cases[] = {
      {"no version: the first catalogue", "", "catalogue version 1, the game's is " + kVersion},
      {"version 1", R"("catalogue_version": 1,)", "catalogue version 1, the game's is " + kVersion},
      {"a newer-looking but other version", R"("catalogue_version": )" + std::to_string(kCatalogueVersion + 7) + ",",
       ""},
      {"a string", R"("catalogue_version": "two",)", R"("catalogue_version" is "two", not a catalogue version)"},
      {"a negative number", R"("catalogue_version": -3,)", R"("catalogue_version" is -3, not a catalogue version)"},
      {"a fraction", R"("catalogue_version": 2.5,)", R"("catalogue_version" is 2.5, not a catalogue version)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameRun run("records-version");
    WriteFile(run, kStore, "{" + c.version + kOldKeys);
    run.WriteScript("wait 1\n");
    ASSERT_EQ(run.Run("--scene Home"), 0) << run.stderrText;
    if (c.logged.empty()) {
      // A later catalogue's store: this game leaves it as it is and shows none of its records.
      EXPECT_EQ(nlohmann::json::parse(run.Read(kStore)), nlohmann::json::parse("{" + c.version + kOldKeys));
      EXPECT_TRUE(run.Logged("newer than this game's " + kVersion)) << run.log;
      continue;
    }
    EXPECT_EQ(run.Json(kStore), kPassesKept);
    EXPECT_TRUE(run.Logged(c.logged)) << run.log;
    EXPECT_TRUE(run.Logged(run.Path(kStore))) << run.log;
    EXPECT_TRUE(run.Logged("3 per-level records dropped")) << run.log;
    // Once: the next start finds the store of this catalogue and says nothing.
    ASSERT_EQ(run.Run("--scene Home"), 0) << run.stderrText;
    EXPECT_EQ(run.Json(kStore), kPassesKept);
    EXPECT_FALSE(run.Logged("per-level records dropped")) << run.log;
  }
}

TEST(RecordsVersion, AStoreOfThisCatalogueIsLeftAsItIs) {
  GameRun run("records-same");
  const std::string text = R"({"catalogue_version": )" + kVersion + "," + kOldKeys;
  WriteFile(run, kStore, text);
  run.WriteScript("wait 1\n");
  ASSERT_EQ(run.Run("--scene Home"), 0) << run.stderrText;
  EXPECT_EQ(run.Json(kStore), nlohmann::json::parse(text));
  EXPECT_FALSE(run.Logged("per-level records")) << run.log;
}

TEST(RecordsVersion, AnImportOfAnotherCatalogueTakesItsPassesAndLeavesItsRecords) {
  const struct {
    const char* what;
    std::string version;  // the file's "catalogue_version" and a comma, or ""
    bool recordsTaken;
    std::string said;  // after the file's name, when they are not
  } cases[] = {
      {"an old export, no version", "", false, " holds progress of catalogue version 1, the game's is " + kVersion},
      {"version 1", R"("catalogue_version": 1,)", false,
       " holds progress of catalogue version 1, the game's is " + kVersion},
      {"a string", R"("catalogue_version": "2",)", false, R"(: "catalogue_version" is "2", not a catalogue version)"},
      {"zero", R"("catalogue_version": 0,)", false, R"(: "catalogue_version" is 0, not a catalogue version)"},
      {"this version", R"("catalogue_version": )" + kVersion + ",", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameRun run("records-import");
    WriteFile(run, kStore,
              R"({"catalogue_version": )" + kVersion + R"(, "best_passed_medium": 2, "moves_medium_1": 9})");
    WriteFile(run, "old.json",
              "{" + c.version +
                  R"("best_passed_beginner": 41, "best_passed_medium": 5, "moves_hard_3": 12, "hints_hard_3": 2,
                      "perfect_beginner_9": 1, "moves_medium_1": 4})");
    ASSERT_EQ(run.Launch("", "", "--import-progress " + run.Path("old.json"), false), 0) << run.stderrText;
    nlohmann::json expected{{"catalogue_version", kCatalogueVersion},
                            {"best_passed_beginner", 41},
                            {"best_passed_medium", 5},
                            {"moves_medium_1", 9}};
    if (c.recordsTaken) {
      expected.update({{"moves_hard_3", 12}, {"hints_hard_3", 2}, {"perfect_beginner_9", 1}, {"moves_medium_1", 4}});
      EXPECT_EQ(run.stderrText.find("per-level records"), std::string::npos) << run.stderrText;
    } else {
      EXPECT_NE(run.stderrText.find(run.Path("old.json") + c.said), std::string::npos) << run.stderrText;
      EXPECT_NE(run.stderrText.find("its 4 per-level records are left out, its levels passed taken"), std::string::npos)
          << run.stderrText;
    }
    EXPECT_EQ(run.Json(kStore), expected);
  }
}

}  // namespace
