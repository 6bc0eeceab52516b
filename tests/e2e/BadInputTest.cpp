// Bad input on the command line, in a script or in the assets: a clear message
// on stderr and the exit code, never a crash.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/RunGame.h"

namespace {

struct BadRun {
  const char* args;
  const char* script;  // nullptr: no script
  int code;
  const char* message;
};

TEST(BadInput, ClearMessagesAndExitCodes) {
  const BadRun cases[] = {
      {"--frobnicate", nullptr, 2, "unknown option \"--frobnicate\""},
      {"--frames", nullptr, 2, "--frames needs a value"},
      {"--scene Game --pack expert --level 1", nullptr, 2, "unknown pack \"expert\""},
      {"--scene Garden", nullptr, 2, "unknown scene \"Garden\""},
      {"--scene Game --pack beginner --level 0", nullptr, 2, "levels are numbered from 1"},
      {"--scene Game --pack hard --level 801", nullptr, 2, "past the end of pack \"hard\" (800 levels)"},
      {"--scene Game --pack beginner --level 1", "wait 5\ntap 10 20 30\n", 2, "script.txt:2: expected \"tap X Y\""},
      {"--scene Game --ads fill=3", nullptr, 2, "\"fill\""},
      {"--scene Game --pack beginner --level 1", "wait 2\ntap-object ContinueButton\n", 2,
       "script.txt:2: no active object \"ContinueButton\" in scene Game"},
  };
  for (const auto& c : cases) {
    GameRun run("bad");
    if (c.script) run.WriteScript(c.script);
    EXPECT_EQ(run.Run("--frames 5 " + std::string(c.args), c.script != nullptr), c.code) << c.args;
    EXPECT_NE(run.stderrText.find(c.message), std::string::npos) << c.args << "\n" << run.stderrText;
  }
}

TEST(BadInput, AMissingPictureNamesItsPathAndExitsWithOne) {
  GameRun run("asset");
  namespace fs = std::filesystem;
  fs::path assets = run.dir / "assets";
  fs::copy(AQ_ASSETS_DIR, assets, fs::copy_options::recursive);
  fs::remove(assets / "svg" / "tile_angle.svg");
  EXPECT_EQ(run.Run("--scene Game --pack beginner --level 1 --frames 5 --assets " + assets.string(), false), 1);
  EXPECT_NE(run.stderrText.find((assets / "svg" / "tile_angle.svg").string()), std::string::npos)
      << run.stderrText;
}

TEST(BadInput, ABrokenPictureNamesItsPathAndExitsWithOne) {
  GameRun run("broken");
  namespace fs = std::filesystem;
  fs::path assets = run.dir / "assets";
  fs::copy(AQ_ASSETS_DIR, assets, fs::copy_options::recursive);
  std::ofstream(assets / "svg" / "board.svg") << "this is not a picture";
  EXPECT_EQ(run.Run("--scene Game --pack beginner --level 1 --frames 5 --screenshot " + run.Path("x.png") +
                        " --assets " + assets.string(),
                    false),
            1);
  EXPECT_NE(run.stderrText.find("board.svg"), std::string::npos) << run.stderrText;
}

}  // namespace
