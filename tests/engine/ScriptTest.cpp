#include <gtest/gtest.h>

#include "engine/Script.h"
#include "support/TestEngine.h"

namespace {

struct BadLine {
  const char* text;
  const char* why;
};

TEST(Script, ABadLineNamesTheFileTheLineAndTheReason) {
  const BadLine cases[] = {
      {"jump 3", "unknown command \"jump\""},
      {"wait", "expected \"wait FRAMES\""},
      {"wait -2", "is not a frame count"},
      {"tap 10", "expected \"tap X Y\""},
      {"tap 10 abc", "\"abc\" is not a number"},
      {"tap 800 10", "outside the 720 x 1280 canvas"},
      {"drag 1 2 3 4 0", "frame count of 1 or more"},
      {"key home", "unknown key \"home\""},
      {"screenshot", "expected \"screenshot FILE\""},
  };
  for (const auto& c : cases) {
    std::string text = std::string("wait 1\n# a comment\n") + c.text + "\n";
    try {
      Script::ParseText(text, "moves.txt");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ScriptError& e) {
      std::string what = e.what();
      EXPECT_EQ(what.rfind("moves.txt:3: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.why), std::string::npos) << what;
    }
  }
}

TEST(Script, TapTakesTwoFramesAndDragEndsWithTheReleaseAtItsEnd) {
  TestEngine t(false);
  Script s = Script::ParseText("tap 100 200\ndrag 10 10 110 10 4\nwait 2 # rest\n", "s");
  std::vector<std::string> seen;
  t->SetInputBlocker([&](const InputEvent& e) {
    static const char* names[] = {"down", "move", "up", "wheel", "back", "pause", "resume", "quit", "redraw"};
    seen.push_back(std::to_string(t->FrameCount()) + ":" + names[static_cast<int>(e.type)] + "@" +
                   std::to_string(static_cast<int>(e.pos.x)));
    return false;
  });
  int frames = 0;
  while (s.BeforeFrame(*t)) {
    t->RunFrame();
    ++frames;
  }
  EXPECT_EQ(frames, 9);  // 2 (tap) + 5 (drag) + 2 (wait)
  std::vector<std::string> expected = {"1:down@100", "2:up@100",  "3:down@10", "4:move@35",
                                       "5:move@60",  "6:move@85", "7:move@110", "7:up@110"};
  EXPECT_EQ(seen, expected);
}

}  // namespace
