// The scene index beside the raster cache: what each scene drew survives a
// save and a load, stays within its bounds, and a file that is not an index
// is ignored and written anew; nonsense inside a good file is skipped.
#include "engine/RasterIndex.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace {

using Uses = std::vector<RasterIndex::Use>;

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Saves one index and loads it into another that has already recorded a use, to show that loading
// merges: uses from the file are placed after the session's own instead of replacing them.
TEST(RasterIndex, WhatEachSceneDrewSurvivesASaveAndALoadUnderWhatThisSessionRecorded) {
  LogCapture log;
  ScratchDir dir;
  const std::string path = dir.File("scenes.json");
  RasterIndex first;
  EXPECT_TRUE(first.Record("Home", "background", 720, 1280));
  EXPECT_FALSE(first.Record("Home", "background", 720, 1280)) << "known already";
  EXPECT_TRUE(first.Record("Home", "button", 440, 128));
  // 109.500008f is the next float after 109.5, so a size written with only six digits would come
  // back as 109.5 and fail the comparison after the load.
  EXPECT_TRUE(first.Record("Game", "tile_line", 109.500008f, 109.500008f));
  ASSERT_TRUE(first.Save(path));
  EXPECT_FALSE(first.Changed());

  RasterIndex second;
  EXPECT_TRUE(second.Record("Game", "board", 657, 876));
  second.Load(path);
  EXPECT_EQ(second.All().at("Home"), (Uses{{"background", 720, 1280}, {"button", 440, 128}}));
  EXPECT_EQ(second.All().at("Game"), (Uses{{"board", 657, 876}, {"tile_line", 109.500008f, 109.500008f}}))
      << "this session's first, sizes exactly as drawn";
  EXPECT_TRUE(second.Changed()) << "the board is not in the file yet";
  // Forget takes a picture's name alone, with no scene or size.
  second.Forget("button");
  EXPECT_EQ(second.All().at("Home"), (Uses{{"background", 720, 1280}}));
  EXPECT_EQ(log.Count("raster cache:"), 0);
}

// Fills each bound to its limit and then asks for one more. The loops start from what the index
// already holds, so the order of the three blocks matters.
TEST(RasterIndex, StaysWithinItsBounds) {
  RasterIndex index;
  for (size_t i = 0; i < RasterIndex::kMaxSizesPerPicture; ++i)
    EXPECT_TRUE(index.Record("Game", "tile_line", 100.f + static_cast<float>(i), 100));
  EXPECT_FALSE(index.Record("Game", "tile_line", 200, 100)) << "sizes of one picture in a scene";
  // Each picture here is new and has one size, so the bound on sizes of a picture can't step in
  // before the bound on the scene's uses.
  for (size_t i = index.All().at("Game").size(); i < RasterIndex::kMaxUsesPerScene; ++i)
    EXPECT_TRUE(index.Record("Game", "p" + std::to_string(i), 10, 10));
  EXPECT_FALSE(index.Record("Game", "one_more", 10, 10)) << "uses of a scene";
  // "Game" is the one scene so far, so the count starts at 1 and the first scene added is "S1",
  // which the table below uses.
  for (size_t i = index.All().size(); i < RasterIndex::kMaxScenes; ++i)
    EXPECT_TRUE(index.Record("S" + std::to_string(i), "p", 10, 10));
  EXPECT_FALSE(index.Record("OneMore", "p", 10, 10)) << "scenes";
  struct Bad {
    std::string scene, picture;
    float w, h;
  };
  const Bad bad[] = {{"", "p", 10, 10},  {"Game", "../etc/x", 10, 10}, {"Game", "a b", 10, 10},
                     {"S1", "p", 0, 10}, {"S1", "p", 10, 20000},       {"S1", std::string(65, 'p'), 1, 1}};
  for (const auto& [scene, picture, w, h] : bad)
    EXPECT_FALSE(index.Record(scene, picture, w, h)) << scene << " " << picture << " " << w << "x" << h;
}

TEST(RasterIndex, AFileThatIsNotAnIndexIsIgnoredWithOneLineAndWrittenAnew) {
  // The last text would be a well-formed index but for the zero byte in it. Its length, 28, is
  // given because a string built from the literal alone would end at that byte, after 13
  // characters.
  for (const std::string& text : std::vector<std::string>{"", "not json", "[1, 2]", "{\"format\": 2, \"scenes\": {}}",
                                                          "{\"scenes\": {}}", "{\"format\": 1, \"scenes\": []}",
                                                          std::string("{\"format\": 1,\0 \"scenes\": {}}", 28)}) {
    SCOPED_TRACE(text);
    LogCapture log;
    ScratchDir dir;
    const std::string path = dir.File("scenes.json");
    std::ofstream(path) << text;
    RasterIndex index;
    index.Load(path);
    EXPECT_TRUE(index.All().empty());
    EXPECT_EQ(log.Count("warning: raster cache: ignoring the scene index " + path), 1);
    // Ignoring the file leaves the index marked as changed though it recorded nothing, so the bad
    // file is due to be replaced; the text then saved must parse even with no scenes in it.
    EXPECT_TRUE(index.Changed());
    ASSERT_TRUE(index.Save(path));
    RasterIndex::Scenes read;
    std::string why;
    EXPECT_TRUE(RasterIndex::Parse(Slurp(path), read, why)) << why;
  }
}

TEST(RasterIndex, UsesThatMakeNoSenseAreSkippedAndTheRestKept) {
  const std::string text = R"({"format": 1, "scenes": {
      "Home": [["background", 720, 1280], ["../../x", 1, 1], ["button", -4, 128], ["button", 440],
               ["button", "440", 128], "button", ["icon", 1e300, 4], ["icon_play", 64, 64.5]],
      "Bad scene": [["background", 720, 1280]],
      "Game": 7}})";
  // Parse still succeeds, as the faults lie within single uses and scenes: a name with path parts,
  // a negative, missing or quoted size, an entry that is no list, and 1e300, which no float can
  // hold. The scene with a space in its name and the one that is a number are dropped whole, which
  // leaves "Home".
  RasterIndex::Scenes read;
  std::string why;
  ASSERT_TRUE(RasterIndex::Parse(text, read, why)) << why;
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read.at("Home"), (Uses{{"background", 720, 1280}, {"icon_play", 64, 64.5f}}));
}

}  // namespace
