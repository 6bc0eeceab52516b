/*
 * Checks input scripts at two stages: parsing the text, where a malformed line is refused with a
 * ScriptError, and playing the commands frame by frame on an engine. The playing tests share one
 * loop: BeforeFrame gives the engine the input for the coming frame, RunFrame plays that frame,
 * and a false from BeforeFrame ends the loop. What arrives is recorded as strings and compared
 * with a complete expected list, so an extra, missing or reordered event fails the test. Object
 * commands look their object up while running, so their lookup errors come out of the loop and not
 * out of ParseText.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Script.h"
#include "support/TestEngine.h"

namespace {

// `why` is only a part of the expected message, so the rest of the wording can change without
// breaking a case.
struct BadLine {
  const char* text;
  const char* why;
};

TEST(Script, ABadLineNamesTheFileTheLineAndTheReason) {
  // No scene exists here, so these must fail on their text alone. For drag-object the last three
  // words count as DX DY FRAMES and whatever stands between them and the path as fields: in "dx 10
  // 20 5" the complaint is about "dx", in "dx=1 10 up 5" about "up".
  const BadLine cases[] = {
      {"jump 3", "unknown command \"jump\""},
      {"wait", "expected \"wait FRAMES\""},
      {"wait -2", "is not a frame count"},
      {"tap 10", "expected \"tap X Y\""},
      {"tap 10 abc", "\"abc\" is not a number"},
      {"tap 100x 200", "\"100x\" is not a number"},
      {"wait 5x", "\"5x\" is not a frame count"},
      {"drag 1 2 3 4 5.5", "\"5.5\" is not a frame count"},
      {"tap 800 10", "outside the 720 x 1280 canvas"},
      {"drag 1 2 3 4 0", "frame count of 1 or more"},
      {"key home", "unknown key \"home\""},
      {"key shift+", "unknown key \"shift+\""},
      {"key space+shift", "unknown key \"space+shift\""},
      {"right-click 10", "expected \"right-click X Y\""},
      {"right-click-object", "expected \"right-click-object PATH [FIELD=VALUE ...]\""},
      {"screenshot", "expected \"screenshot FILE\""},
      {"tap-object", "expected \"tap-object PATH [FIELD=VALUE ...]\""},
      {"press-object Board/Pipe dx", "\"dx\" is not FIELD=VALUE"},
      {"release-object Board/Pipe =3", "\"=3\" is not FIELD=VALUE"},
      {"tap-object Board/Pipe dx=", "\"dx=\" is not FIELD=VALUE"},
      {"right-click-object Board/Pipe dx=3 dy=", "\"dy=\" is not FIELD=VALUE"},
      {"drag-object Board/Pipe dx= 10 20 5", "\"dx=\" is not FIELD=VALUE"},
      {"drag-object Board/Pipe 10 20", "expected \"drag-object PATH [FIELD=VALUE ...] DX DY FRAMES\""},
      {"drag-object Board/Pipe dx=1 10 up 5", "\"up\" is not a number"},
      {"drag-object Board/Pipe dx 10 20 5", "\"dx\" is not FIELD=VALUE"},
      {"drag-object Board/Pipe 10 20 0", "frame count of 1 or more"},
      {"move-object Board/Pipe 10 20", "expected \"move-object PATH [FIELD=VALUE ...] DX DY FRAMES\""},
      {"move-object Board/Pipe 10 20 0", "frame count of 1 or more"},
      {"release 10", "expected \"release X Y\""},
  };
  for (const auto& c : cases) {
    // A valid command and a comment come first, so the bad line is the third: the number in the
    // message has to count comment lines too.
    std::string text = std::string("wait 1\n# a comment\n") + c.text + "\n";
    try {
      Script::ParseText(text, "moves.txt");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ScriptError& e) {
      std::string what = e.what();
      // Searching backwards from position 0 can match only at the very start, so this asks for the
      // message to begin with file and line.
      EXPECT_EQ(what.rfind("moves.txt:3: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.why), std::string::npos) << what;
    }
  }
}

TEST(Script, TapTakesTwoFramesAndDragEndsWithTheReleaseAtItsEnd) {
  TestEngine t;
  Script s = Script::ParseText("tap 100 200\ndrag 10 10 110 10 4\nwait 2 # rest\nright-click 30 40\nclick 50 60\n", "s");
  std::vector<std::string> seen;
  // The blocker serves as a probe: it notes the event and returns false.
  t->SetInputBlocker([&](const InputEvent& e) {
    // Indexed by the event type's numeric value, so the order here must follow the enum's.
    static const char* names[] = {"down",   "move", "up",     "wheel", "back", "pause",
                                  "resume", "quit", "redraw", "key",   "right"};
    seen.push_back(std::to_string(t->FrameCount()) + ":" + names[static_cast<int>(e.type)] + "@" +
                   std::to_string(static_cast<int>(e.pos.x)));
    return false;
  });
  int frames = 0;
  while (s.BeforeFrame(*t)) {
    t->RunFrame();
    ++frames;
  }
  EXPECT_EQ(frames, 11);  // 2 (tap) + 5 (drag) + 2 (wait) + 1 (right click) + 1 (click: down and up at once)
  // The drag covers 100 units in 4 moves, 25 a frame: 35, 60, 85, 110. The release shares frame 7
  // with the last move, and the wait leaves frames 8 and 9 without events.
  std::vector<std::string> expected = {"1:down@100", "2:up@100",    "3:down@10", "4:move@35",
                                       "5:move@60",  "6:move@85",   "7:move@110", "7:up@110",
                                       "10:right@30", "11:down@50", "11:up@50"};
  EXPECT_EQ(seen, expected);
}

TEST(Script, KeysReachTheFrameTheyArePressedInWithTheirModifiers) {
  TestEngine t;
  Script s = Script::ParseText("key space\nkey shift+space\nwait 1\nkey ctrl+z\nkey alt+enter\nkey back\n", "s");
  std::vector<std::string> seen;
  struct Listener : Behaviour {
    std::vector<std::string>* seen = nullptr;
    void Update() override {
      for (const KeyPress& k : Engine::Current().KeysPressedThisFrame())
        seen->push_back(std::to_string(Engine::Current().FrameCount()) + ":" + KeyPressName(k));
      // Back is reported by a call of its own, not in the list of pressed keys.
      if (Engine::Current().BackPressedThisFrame()) seen->push_back(std::to_string(Engine::Current().FrameCount()) + ":back");
    }
  };
  t->CreateObject("listener")->AddBehaviour<Listener>()->seen = &seen;
  while (s.BeforeFrame(*t)) t->RunFrame();
  // One frame past the script's end: a key still reported as pressed would add an entry for it.
  t->RunFrame();
  const std::vector<std::string> expected = {"1:space", "2:shift+space", "4:ctrl+z", "5:alt+enter", "6:back"};
  EXPECT_EQ(seen, expected);
  // Parsing a name and printing it again must give the same text, with several modifiers in the
  // order ctrl, alt, shift.
  for (const char* name : {"up", "down", "left", "right", "tab", "shift+tab", "enter", "f11", "ctrl+alt+shift+z"})
    EXPECT_EQ(KeyPressName(*ParseKeyPress(name)), name);
}

// Marks a cell the way a board's tile does, for matching dumped fields.
struct CellMark : Behaviour {
  int dx = 0;
  explicit CellMark(int x) : dx(x) {}
  void DumpFields(nlohmann::json& out) const override { out["dx"] = dx; }
};

// Taps on objects go to their drawn centre wherever it is when the command
// runs; an object that is missing, inactive or not the only match stops the
// run naming the line.
TEST(Script, ObjectCommandsActOnTheCentreOfTheOneMatchingObjectWhenTheyRun) {
  TestEngine t;
  GameObject* canvas = t->CreateObject("Canvas");
  canvas->AddBehaviour<Canvas>();
  GameObject* menu = t->CreateObject("Menu", canvas);
  GameObject* play = t->CreateObject("Play", menu);
  play->AddBehaviour<Image>("", Vec2{200, 100});
  play->SetLocalPosition({-100, 40, 0});  // canvas centre (360, 640): drawn around (260, 600)
  for (int x = 0; x < 3; ++x) {
    GameObject* tile = t->CreateObject("Tile", canvas);
    tile->AddBehaviour<CellMark>(x);
    // UI y points up and canvas y down, so the tiles' centres are at (360, 840), (460, 840) and
    // (560, 840).
    tile->SetLocalPosition({static_cast<float>(100 * x), -200, 0});
  }
  GameObject* hidden = t->CreateObject("Hidden", canvas);
  hidden->SetActive(false);

  Script s = Script::ParseText(
      "tap-object Menu/Play\npress-object Tile dx=2\nwait 1\nrelease-object Canvas/Tile dx=1\n"
      "drag-object Tile dx=0 -60 30 2\npress-object Tile dx=0\nmove-object Tile dx=2 20 20 2\nrelease\n",
      "s");
  std::vector<std::string> seen;
  t->SetInputBlocker([&](const InputEvent& e) {
    static const char* names[] = {"down", "move", "up"};
    // Later event types are skipped, as `names` has just three entries here.
    if (static_cast<int>(e.type) < 3)
      seen.push_back(std::string(names[static_cast<int>(e.type)]) + "@" + std::to_string(static_cast<int>(e.pos.x)) +
                     "," + std::to_string(static_cast<int>(e.pos.y)));
    return false;
  });
  bool moved = false;
  while (s.BeforeFrame(*t)) {
    if (!moved) play->SetLocalPosition({-100, 40, 0});
    t->RunFrame();
    if (!moved) {
      play->SetLocalPosition({0, 0, 0});  // the layout changes after the press: the release stays put
      moved = true;
    }
  }
  // The drag adds (-60, 30) to the centre of tile 0 in two steps, y counted downwards. The
  // move-object ends 20, 20 off the centre of tile 2, at (580, 860), passing halfway through (470,
  // 850); the bare release lifts where the pointer was left.
  EXPECT_EQ(seen, (std::vector<std::string>{"down@260,600", "up@260,600", "down@560,840", "up@460,840", "down@360,840",
                                            "move@330,855", "move@300,870", "up@300,870", "down@360,840",
                                            "move@470,850", "move@580,860", "up@580,860"}));

  const struct {
    const char* line;
    const char* why;
  } bad[] = {
      {"tap-object Hidden", "s:1: no active object \"Hidden\""},
      {"tap-object enu/Play", "no active object \"enu/Play\""},  // whole names only
      {"tap-object Tile", "3 active objects match \"Tile\" (first Canvas/Tile); name one"},
      {"tap-object Tile dx=7", "no active object \"Tile\" dx=7"},
  };
  for (const auto& c : bad) {
    // Parsing stays outside the try because these lines are well formed; only running them may
    // throw.
    Script one = Script::ParseText(c.line, "s");
    try {
      while (one.BeforeFrame(*t)) t->RunFrame();
      ADD_FAILURE() << "ran: " << c.line;
    } catch (const ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
  }
}

}  // namespace
