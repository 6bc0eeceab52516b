// The banner's strip as the player meets it in the real game, headless, read
// from scene dumps: with the simulated network filling every request a banner
// shows at the foot of each screen, and nothing the player needs lies under
// it; the board is drawn in the same place whether or not a banner loaded.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "game/ads/BannerStrip.h"
#include "support/RunGame.h"

namespace {

const std::string kFill = "--ads fill=1";
const std::string kNoFill = "--ads fill=0";

// From the launch to the packs, the same with or without ads: Home is up by
// frame 1200 either way; the first play after the launch-time ad is skipped,
// so the player goes back and plays again; interstitials close by themselves.
const std::string kToHome = "wait 1200\n";
const std::string kToPacks = "tap-object PlayButton\nwait 60\nkey back\nwait 60\ntap-object PlayButton\nwait 240\n";

RectF Rect(const nlohmann::json& o) {
  const auto& r = o["rect"];
  return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The active object at exactly `path`, or null.
const nlohmann::json* At(const nlohmann::json& dump, const std::string& path) {
  for (auto& o : dump["objects"])
    if (o["path"] == path && o["active"].get<bool>()) return &o;
  return nullptr;
}

// The active object of that name, wherever it stands.
const nlohmann::json* Named(const nlohmann::json& dump, const std::string& name) {
  for (auto& o : dump["objects"])
    if (o["name"] == name && o["active"].get<bool>()) return &o;
  return nullptr;
}

// What the player needs on a screen: everything drawn and active but the
// backdrop, the ad overlay, and what a clipped view shows of its content.
std::vector<const nlohmann::json*> Controls(const nlohmann::json& dump) {
  std::vector<const nlohmann::json*> out;
  for (auto& o : dump["objects"]) {
    const std::string path = o["path"];
    if (!o.contains("rect") || !o["active"].get<bool>() || path == "Background" || StartsWith(path, "AdOverlay") ||
        path.find("/Viewport/") != std::string::npos)
      continue;
    out.push_back(&o);
  }
  return out;
}

// Inside `area`, give or take float noise.
bool Inside(const RectF& r, const RectF& area) {
  const float slack = 1e-3f;
  return r.x >= area.x - slack && r.y >= area.y - slack && r.x + r.w <= area.x + area.w + slack &&
         r.y + r.h <= area.y + area.h + slack;
}
bool AboveStrip(const RectF& r) { return r.y + r.h <= BannerStrip::kTop + 1e-3f; }

// The runs of one walk: each repeats the walk so far and dumps where it ends,
// so the next step can tap what the dump shows.
struct Walk {
  std::string name, args, prefs, script;
  int runs = 0;

  nlohmann::json Dump(const std::string& then = "") {
    GameRun run(name + "-" + std::to_string(runs++));
    std::ofstream(run.Path("data/prefs.json")) << prefs;
    script += then;
    run.WriteScript(script + "dump " + run.Path("dump.json") + "\n");
    EXPECT_EQ(run.Run(args), 0) << run.stderrText;
    return run.Json("dump.json");
  }
};

// The level button showing `level`, in the level grid of a dump.
const nlohmann::json* LevelButtonText(const nlohmann::json& dump, int level) {
  for (auto& o : dump["objects"])
    if (o["name"] == "Text" && o["active"].get<bool>() && o.value("text", "") == std::to_string(level) &&
        o["path"].get<std::string>().find("Content/LevelButton/Text") != std::string::npos)
      return &o;
  return nullptr;
}

struct BoardCase {
  const char* pack;
  int level;
  const char* why;
};

// Levels whose source or drain lies in an edge column.
const BoardCase kBoards[] = {
    {"beginner", 2, "the drain in the left column"},
    {"beginner", 40, "source and drain in the right column"},
    {"hard", 63, "the source, and so its valve, in the right column"},
};

// Walks from the launch to a level (opened by seeding the level before it as
// passed), checking each screen on the way; returns the board's dump.
nlohmann::json WalkToLevel(const std::string& name, const std::string& args, const BoardCase& c, bool banner) {
  Walk walk{name, args, std::string(R"({"best_passed_)") + c.pack + "\": " + std::to_string(c.level - 1) + "}", ""};
  const auto checkScreen = [banner](const nlohmann::json& dump, const char* scene) {
    SCOPED_TRACE(scene);
    EXPECT_EQ(dump["scene"], scene);
    const nlohmann::json* shown = At(dump, "AdOverlay/Banner");
    ASSERT_EQ(shown != nullptr, banner);
    if (shown) {
      EXPECT_LE(BannerStrip::kTop, Rect(*shown).y) << "the banner lies in its strip";
    }
    for (auto* o : Controls(dump)) EXPECT_TRUE(AboveStrip(Rect(*o))) << (*o)["path"] << " " << (*o)["rect"];
  };

  nlohmann::json home = walk.Dump(kToHome);
  checkScreen(home, "Home");
  nlohmann::json packs = walk.Dump(kToPacks);
  checkScreen(packs, "WorldSelection");
  const nlohmann::json* card = Named(packs, c.pack);  // on the canvas, or in a scroll view when more packs than fit
  if (!card) {
    ADD_FAILURE() << "no card for " << c.pack;
    return {};
  }
  nlohmann::json levels = walk.Dump("tap-object " + std::string(c.pack) + "\nwait 90\n");
  checkScreen(levels, "LevelSelection");
  const nlohmann::json* viewport = At(levels, "Canvas/LevelBtnLoader/Panel/Scroll View/Viewport");
  if (!viewport) {
    ADD_FAILURE() << "no level grid";
    return {};
  }
  const auto& clip = (*viewport)["clip"];
  EXPECT_LE(clip[1].get<float>() + clip[3].get<float>(), BannerStrip::kTop + 1e-3f) << "the grid's view " << clip;
  const nlohmann::json* button = LevelButtonText(levels, c.level);
  if (!button) {
    ADD_FAILURE() << "level " << c.level << " is not in view";
    return {};
  }
  nlohmann::json board = walk.Dump("tap-object LevelButton/Text text=" + std::to_string(c.level) + "\nwait 240\n");
  EXPECT_EQ(board["scene"], "Game");
  EXPECT_EQ(At(board, "AdOverlay/Banner") != nullptr, banner);
  return board;
}

// Where the board and what goes with it are drawn, by path (tiles by cell).
std::map<std::string, std::string> BoardRects(const nlohmann::json& dump) {
  std::map<std::string, std::string> out;
  for (auto& o : dump["objects"]) {
    const std::string path = o["path"];
    if (!o.contains("rect") || StartsWith(path, "AdOverlay") || path == "Water") continue;
    std::string key = path;
    if (o.contains("dx")) key += "[" + std::to_string(o["dx"].get<int>()) + "," + std::to_string(o["dy"].get<int>()) + "]";
    out[key] = o["rect"].dump();
  }
  return out;
}

class BannerLayout : public ::testing::TestWithParam<BoardCase> {};

TEST_P(BannerLayout, NoTileSourceValveOrDrainLiesUnderTheBannerAndTheBoardStaysPutWithoutOne) {
  const BoardCase& c = GetParam();
  SCOPED_TRACE(std::string(c.pack) + " " + std::to_string(c.level) + ": " + c.why);
  const std::string name = std::string("layout-") + c.pack + std::to_string(c.level);
  const nlohmann::json withBanner = WalkToLevel(name + "-ads", kFill, c, true);
  const nlohmann::json* banner = At(withBanner, "AdOverlay/Banner");
  ASSERT_NE(banner, nullptr);
  const RectF strip = Rect(*banner);
  int checked = 0;
  for (auto& o : withBanner["objects"]) {
    const std::string n = o["name"];
    if (!o["active"].get<bool>() || !o.contains("rect") ||
        !(o.contains("dx") || n == "upperbarlink" || n == "valve" || n == "lowerbarlink"))
      continue;
    ++checked;
    const RectF r = Rect(o);
    EXPECT_FALSE(r.Overlaps(strip)) << o["path"] << " " << o["rect"];
    EXPECT_TRUE(Inside(r, BannerStrip::Above())) << o["path"] << " " << o["rect"];
  }
  EXPECT_GT(checked, 3);

  const nlohmann::json withoutBanner = WalkToLevel(name + "-noads", kNoFill, c, false);
  EXPECT_EQ(BoardRects(withBanner), BoardRects(withoutBanner));
}

INSTANTIATE_TEST_SUITE_P(EdgeColumns, BannerLayout, ::testing::ValuesIn(kBoards),
                         [](const auto& c) { return std::string(c.param.pack) + std::to_string(c.param.level); });

}  // namespace
