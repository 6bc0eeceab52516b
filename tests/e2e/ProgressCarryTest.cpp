// Progress carried between data folders with --export-progress and
// --import-progress: the packs show the same after the trip, an import never
// lowers anything, and a malformed file is refused whole.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "game/levels/CatalogueVersion.h"
#include "support/RunGame.h"

namespace {

namespace fs = std::filesystem;

// Relative to a run's folder. Both tests that seed a store and tests that read it back go through
// this one path, so a wrong value here would leave the game without the seeded progress.
const char* const kStore = "data/prefs.json";
// The stores and files below are of this catalogue: their records all count.
const std::string kThisCatalogue = "\"catalogue_version\": " + std::to_string(kCatalogueVersion) + ", ";

// Replaces whatever the file held. An output stream creates no folders and a failed open is not
// reported here, so the parent folder has to exist already.
void WriteFile(const GameRun& run, const std::string& file, const std::string& text) {
  std::ofstream(run.dir / file) << text;
}

// Follows links, unlike lstat. The check is an EXPECT because gtest's ASSERT macros need a void
// function; on failure the caller still gets a zeroed struct and the test goes on, already marked
// as failed.
struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

// `--export-progress FILE` or `--import-progress FILE` on the run's data folder.
int Progress(GameRun& run, const std::string& flag, const std::string& file) {
  // Returns the game's exit code, which the tests compare with 0 for success and 2 for a refused
  // file. The last argument is false because no script was written for this run.
  return run.Launch("", "", flag + " " + file, false);
}

// The "done/size" label of every pack card on the pack screen.
std::map<std::string, std::string> PackCounts(GameRun& run) {
  // Launches the game on the run's own data folder, so call it after any check of what an export
  // or import left in the store.
  run.WriteScript("wait 3\ndump " + run.Path("packs.json") + "\n");
  EXPECT_EQ(run.Run("--scene WorldSelection"), 0) << run.stderrText;
  std::map<std::string, std::string> counts;
  const nlohmann::json dump = run.Json("packs.json");
  for (const auto& o : dump["objects"]) {
    const std::string path = o["path"];
    // "/Count" is six characters, so the length test asks for something in front of it. The whole
    // path is the key, as in "Canvas/beginner/Count", which keeps the cards of different packs
    // apart.
    if (path.size() > 6 && path.ends_with("/Count") && o.contains("text")) counts[path] = o["text"];
  }
  return counts;
}

TEST(ProgressCarry, ThePacksShowTheSameAfterExportAndImport) {
  GameRun from("progress-from"), to("progress-to");
  // Progress of several kinds is mixed with "mute" and "xtimer", which must not travel: they are
  // absent from the object expected below.
  WriteFile(from, kStore,
            "{" + kThisCatalogue +
                R"("best_passed_beginner": 41, "best_passed_hard": 7, "moves_hard_3": 12, "hints_hard_3": 2,
                "perfect_beginner_9": 1, "mute": 1, "xtimer": 3})");
  const std::string file = from.Path("progress.json");
  ASSERT_EQ(Progress(from, "--export-progress", file), 0) << from.stderrText;
  const nlohmann::json carried{{"catalogue_version", kCatalogueVersion},
                               {"best_passed_beginner", 41},
                               {"best_passed_hard", 7},
                               {"moves_hard_3", 12},
                               {"hints_hard_3", 2},
                               {"perfect_beginner_9", 1}};
  // Both sides are compared as parsed JSON, so key order and spacing in the exported file do not
  // matter.
  EXPECT_EQ(nlohmann::json::parse(from.Read("progress.json")), carried);

  ASSERT_EQ(Progress(to, "--import-progress", file), 0) << to.stderrText;
  // Read before PackCounts launches the game on this folder, so it shows what the import alone
  // left. The test gave this run no progress, hence the store must equal the carried object
  // exactly.
  EXPECT_EQ(to.Json(kStore), carried);
  const auto shown = PackCounts(to);
  EXPECT_EQ(shown, PackCounts(from));
  // Two empty maps would also be equal, so the number of cards is checked too.
  EXPECT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown.at("Canvas/beginner/Count"), "41/800");
  EXPECT_EQ(shown.at("Canvas/hard/Count"), "7/800");
}

TEST(ProgressCarry, AnImportNeverLowersAndLeavesOtherSettingsAlone) {
  GameRun run("progress-merge");
  // Together with older.json this covers both directions of each rule: level 50 against 10 stays,
  // 1 against 5 rises, 30 moves against 12 drop, 5 against 9 stay. The stored 0 hints must win
  // over 3, so a zero counts as a record and not as a missing one.
  WriteFile(run, kStore,
            "{" + kThisCatalogue +
                R"("best_passed_beginner": 50, "best_passed_medium": 1, "moves_beginner_1": 30, "moves_beginner_2": 5,
                "hints_beginner_1": 4, "hints_beginner_2": 0, "perfect_beginner_2": 1, "mute": 1})");
  // "best_passed_extra" and "perfect_beginner_1" have no entry in the store, so they must be
  // added, not just compared.
  WriteFile(run, "older.json",
            "{" + kThisCatalogue +
                R"("best_passed_beginner": 10, "best_passed_medium": 5, "best_passed_extra": 2, "moves_beginner_1": 12,
                "moves_beginner_2": 9, "hints_beginner_1": 1, "hints_beginner_2": 3, "perfect_beginner_1": 1,
                "perfect_beginner_2": 0})");
  ASSERT_EQ(Progress(run, "--import-progress", run.Path("older.json")), 0) << run.stderrText;
  // Kept as raw text, since the second import below is checked byte for byte.
  const std::string merged = run.Read(kStore);
  // The higher level passed, the fewer moves and hints, a perfect pass once made.
  EXPECT_EQ(nlohmann::json::parse(merged), (nlohmann::json{{"catalogue_version", kCatalogueVersion},
                                                           {"best_passed_beginner", 50},
                                                           {"best_passed_medium", 5},
                                                           {"best_passed_extra", 2},
                                                           {"moves_beginner_1", 12},
                                                           {"moves_beginner_2", 5},
                                                           {"hints_beginner_1", 1},
                                                           {"hints_beginner_2", 0},
                                                           {"perfect_beginner_1", 1},
                                                           {"perfect_beginner_2", 1},
                                                           {"mute", 1}}));
  // Nothing left to gain: the store is not even written again (the same
  // file, untouched since, with the same bytes).
  const struct stat before = StatOf(run.Path(kStore));
  ASSERT_EQ(Progress(run, "--import-progress", run.Path("older.json")), 0) << run.stderrText;
  const struct stat after = StatOf(run.Path(kStore));
  // A store replaced by a new file would show another inode, and one rewritten in place a newer
  // modification time; equal bytes alone would reveal neither.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(run.Read(kStore), merged);
}

// The two failures told apart by the exit code: the store cannot be written
// (1: its folder lies under a plain file), the FILE cannot be (2: a full
// device, a folder that is not there).
TEST(ProgressCarry, AnUnwritableStoreExitsWithOneAndAnUnwritableFileWithTwo) {
  GameRun run("progress-codes");
  WriteFile(run, kStore, R"({"best_passed_hard": 5})");
  // Level 9 beats the stored 5, so the import has something to write. With nothing to gain the
  // store is not written at all, and the failing write would never be reached.
  WriteFile(run, "gain.json", R"({"best_passed_hard": 9})");
  WriteFile(run, "plain", "not a folder");
  // Creating a device node needs the privilege for it; without it the test stops here.
  ASSERT_EQ(::mknod(run.Path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);  // as /dev/full
  const struct {
    std::string args;
    int code;
    std::string message;
  } cases[] = {
      {"--data-dir " + run.Path("plain/data") + " --import-progress " + run.Path("gain.json"), 1,
       "cannot import progress: the store in " + run.Path("plain/data") + " cannot be written"},
      {"--export-progress " + run.Path("full"), 2, run.Path("full") + ": cannot be written"},
      {"--export-progress " + run.Path("no-folder/progress.json"), 2,
       run.Path("no-folder/progress.json") + ": cannot be written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // Calls Launch directly because the first case also passes --data-dir, which Progress has no
    // room for.
    EXPECT_EQ(run.Launch("", "", c.args, false), c.code) << run.stderrText;
    EXPECT_NE(run.stderrText.find(c.message), std::string::npos) << run.stderrText;
    // The cases share one run, so the store must still hold its first bytes after each of them.
    EXPECT_EQ(run.Read(kStore), R"({"best_passed_hard": 5})");
  }
  struct stat st {};
  // The failed export must leave the device in place, not swap it for a regular file.
  EXPECT_TRUE(::stat(run.Path("full").c_str(), &st) == 0 && S_ISCHR(st.st_mode));
}

TEST(ProgressCarry, AMalformedFileIsRefusedWithTheReasonAndTheStoreUntouched) {
  // Each reason is the text expected right after the file's path and a colon. 4294967296 is 2 to
  // the 32nd, which cut to 32 bits would pass as 0, and level 801 is one past a pack's 800. The
  // NUL case is joined from pieces because a plain literal would end at the NUL; the "{}" before
  // it is valid JSON by itself, so reading only that far would wrongly accept the file.
  const struct {
    const char* what;
    std::string text;  // empty: the file is not written (or is a folder, below)
    const char* reason;
  } cases[] = {
      {"not JSON", "{\"best_passed_beginner\": 3", "not valid JSON"},
      {"an array", "[3]", "not a JSON object"},
      {"a string value", R"({"best_passed_beginner": "3"})", "value of \"best_passed_beginner\" is not an integer"},
      {"a fraction", R"({"best_passed_beginner": 3.5})", "value of \"best_passed_beginner\" is not an integer"},
      {"a boolean", R"({"best_passed_beginner": true})", "value of \"best_passed_beginner\" is not an integer"},
      {"out of range", R"({"best_passed_beginner": 4294967296})", "value of \"best_passed_beginner\" is out of range"},
      {"negative", R"({"best_passed_hard": -2})", "value of \"best_passed_hard\" is negative"},
      {"negative hints", R"({"hints_hard_2": -1})", "value of \"hints_hard_2\" is negative"},
      {"fractional hints", R"({"hints_hard_2": 1.5})", "value of \"hints_hard_2\" is not an integer"},
      {"hints past the pack's end", R"({"hints_hard_801": 1})", "\"hints_hard_801\" is not a progress key"},
      {"perfect as a string", R"({"perfect_medium_3": "1"})", "value of \"perfect_medium_3\" is not an integer"},
      {"perfect twice over", R"({"perfect_medium_3": 2})", "value of \"perfect_medium_3\" is 2, not 0 or 1"},
      {"negative perfect", R"({"perfect_medium_3": -1})", "value of \"perfect_medium_3\" is negative"},
      {"a setting", R"({"best_passed_hard": 2, "mute": 1})", "\"mute\" is not a progress key"},
      {"an unknown pack", R"({"best_passed_expert": 2})", "\"best_passed_expert\" is not a progress key"},
      {"past the pack's end", R"({"best_passed_beginner": 5000})",
       "value of \"best_passed_beginner\" is 5000, past the 800 levels of pack \"beginner\""},
      {"a NUL byte", std::string("{}") + '\0' + R"({"best_passed_hard": 9})", "holds a NUL byte"},
      {"missing", "", "no such file"},
      {"a folder", "", "cannot be read (not a regular file)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh run for each case, so no file or folder from an earlier one is in the way.
    GameRun run("progress-bad");
    const std::string store = R"({"best_passed_hard": 5, "mute": 1})";
    WriteFile(run, kStore, store);
    const std::string file = run.Path("progress.json");
    if (!c.text.empty()) WriteFile(run, "progress.json", c.text);
    // Compared as a std::string, since == on two char pointers compares addresses. The "missing"
    // case also has empty text but gets no folder, so nothing exists at its path.
    if (std::string(c.what) == "a folder") fs::create_directory(file);
    EXPECT_EQ(Progress(run, "--import-progress", file), 2);
    EXPECT_NE(run.stderrText.find(file + ": " + c.reason), std::string::npos) << run.stderrText;
    // Compared as raw text: even a rewrite with the same values but other spacing would fail.
    EXPECT_EQ(run.Read(kStore), store);
  }
}

}  // namespace
