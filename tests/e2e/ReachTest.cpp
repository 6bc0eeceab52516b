// Every screen within every player's reach, read from the real game's dumps
// and screenshots: each control's touch target is at least a fingertip
// (96 x 96 canvas units) and lies on the screen, and where two targets
// overlap, the overlap lies on one of the two's own picture (which keeps the
// presses there), never between two pictures where neither is drawn; and
// every text stands out from what is drawn right behind its glyphs, at a
// contrast of at least 4.5 : 1 in relative luminance.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/levels/World.h"
#include "support/LevelSolver.h"
#include "support/RunGame.h"

namespace {

struct Screen {
  const char* name;
  std::string args;
  std::string script;  // before the dump
  // A dialog over the screen: only its own texts are read, the rest lies
  // under its dimmed backdrop. Empty: every text is in front.
  std::string front = "";
  // A first launch: no progress (the first level's guide shows).
  bool fresh = false;
};

RectF RectOf(const nlohmann::json& r) {
  return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

// WCAG's relative luminance of an sRGB colour, channels 0..1.
double Luminance(double r, double g, double b) {
  auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Picture {
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgb{nullptr, SDL_FreeSurface};
  explicit Picture(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return;
    rgb.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0));
    SDL_FreeSurface(loaded);
  }
  const uint8_t* At(int x, int y) const { return static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3; }
  double LuminanceAt(int x, int y) const {
    const uint8_t* p = At(x, y);
    return Luminance(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0);
  }
};

// What lies behind a text: the pixels around its glyphs (3 pixels past the
// box of the pixels of the text's drawn colour, within its measured box) less
// the glyphs and the two pixels around them (their smoothed edges). The
// contrast is taken against the lightest tenth of what is left when the text
// is light, its darkest tenth when the text is dark, so a few stray pixels do
// not decide it and a busy backdrop is not averaged away. A translucent text
// is drawn in its colour blended over what lies behind it: its glyphs are
// found in that blend over the box's median, and it is measured in the blend
// over the very pixel it is measured against.
// None where the text's glyphs are not found in its drawn colour.
std::optional<double> TextContrast(const Picture& shot, const RectF& box, const Color& text) {
  const int x0 = std::max(0, static_cast<int>(std::floor(box.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(box.y)));
  const int x1 = std::min(shot.rgb->w, static_cast<int>(std::ceil(box.x + box.w)));
  const int y1 = std::min(shot.rgb->h, static_cast<int>(std::ceil(box.y + box.h)));
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return std::nullopt;
  // The text's colour (0..255 a channel) drawn over `under`.
  auto drawnOver = [&](const double under[3], double out[3]) {
    const double own[] = {text.r * 255.0, text.g * 255.0, text.b * 255.0};
    for (int c = 0; c < 3; ++c) out[c] = own[c] * text.a + under[c] * (1 - text.a);
  };
  double median[3];
  for (int c = 0; c < 3; ++c) {
    std::vector<uint8_t> channel;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) channel.push_back(shot.At(x, y)[c]);
    std::nth_element(channel.begin(), channel.begin() + channel.size() / 2, channel.end());
    median[c] = channel[channel.size() / 2];
  }
  double want[3];
  drawnOver(median, want);
  std::vector<char> glyph(static_cast<size_t>(w * h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = shot.At(x0 + x, y0 + y);
      bool same = true;
      for (int c = 0; c < 3; ++c) same = same && std::abs(p[c] - want[c]) <= 24;
      if (!same) continue;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
          if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h) glyph[static_cast<size_t>((y + dy) * w + x + dx)] = 1;
    }
  int gx0 = w, gy0 = h, gx1 = -1, gy1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (glyph[static_cast<size_t>(y * w + x)])
        gx0 = std::min(gx0, x), gy0 = std::min(gy0, y), gx1 = std::max(gx1, x), gy1 = std::max(gy1, y);
  std::vector<std::pair<double, const uint8_t*>> behind;  // luminance, pixel
  for (int y = std::max(0, gy0 - 1); y <= std::min(h - 1, gy1 + 1); ++y)
    for (int x = std::max(0, gx0 - 1); x <= std::min(w - 1, gx1 + 1); ++x)
      if (!glyph[static_cast<size_t>(y * w + x)]) behind.push_back({shot.LuminanceAt(x0 + x, y0 + y), shot.At(x0 + x, y0 + y)});
  if (gx1 < 0 || behind.size() < 20) return std::nullopt;
  std::sort(behind.begin(), behind.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  auto luminanceOf = [](const double rgb[3]) { return Luminance(rgb[0] / 255, rgb[1] / 255, rgb[2] / 255); };
  const bool lightText = luminanceOf(want) > behind[behind.size() / 2].first;
  const auto& [against, pixel] = lightText ? behind[behind.size() * 9 / 10] : behind[behind.size() / 10];
  const double under[] = {static_cast<double>(pixel[0]), static_cast<double>(pixel[1]), static_cast<double>(pixel[2])};
  double drawn[3];
  drawnOver(under, drawn);
  return Contrast(luminanceOf(drawn), against);
}

// The taps that solve beginner level `n` as `args` start it.
std::string Solving(int n, const std::string& args) {
  WorldBeginner pack;
  GameRun look("reach-look");
  look.WriteScript("wait 100\ndump " + look.Path("start.json") + "\n");
  if (look.Run(args) != 0) return "";
  return LevelSolver::SolveScript(*pack.Get(n), LevelSolver::ReadBoard(look.Json("start.json")));
}

std::vector<Screen> Screens() {
  const std::string first = "--scene Game --pack beginner --level 1 --seed 11";
  // The fifth level's pass asks for a rating over its panel.
  const std::string fifth = "--scene Game --pack beginner --level 5 --seed 11";
  return {
      {"loading", "", "wait 30\n"},
      {"home", "--scene Home", "wait 240\n"},
      {"settings", "--scene Home", "wait 240\ntap-object SettingsButton\nwait 30\n", "Canvas/SettingsPanel/"},
      {"packs", "--scene WorldSelection", "wait 120\n"},
      {"levels", "--scene LevelSelection --pack beginner", "wait 120\n"},
      {"board", first, "wait 240\n"},
      {"guide", first, "wait 100\n", "", true},
      {"panel", first, "wait 100\n" + Solving(1, first) + "wait 400\n", "Canvas/GameOverPanel/"},
      {"rate", fifth, "wait 100\n" + Solving(5, fifth) + "wait 400\n", "Canvas/YesNoDialog/"},
  };
}

// Each screen played once, its dump and screenshot kept for the tests below.
struct Shown {
  std::string name;
  nlohmann::json dump;
  std::string shot;  // the screenshot's file
  std::string front;
  std::unique_ptr<GameRun> run;
};

class Reach : public ::testing::Test {
 protected:
  static std::vector<Shown>* shown;
  static void SetUpTestSuite() {
    shown = new std::vector<Shown>;
    for (const Screen& s : Screens()) {
      auto run = std::make_unique<GameRun>(std::string("reach-") + s.name);
      // Some progress, so the level grid shows passed, open and locked levels.
      if (!s.fresh)
        std::ofstream(run->Path("data/prefs.json")) << R"({"best_level_passed": 3, "best_passed_beginner": 3})";
      run->WriteScript(s.script + "dump " + run->Path("dump.json") + "\nscreenshot " + run->Path("shot.png") + "\n");
      const int code = run->Run(s.args + " --ads fill=0");
      ASSERT_EQ(code, 0) << s.name << ": " << run->stderrText;
      shown->push_back({s.name, run->Json("dump.json"), run->Path("shot.png"), s.front, std::move(run)});
    }
  }
  static void TearDownTestSuite() {
    delete shown;
    shown = nullptr;
  }
};
std::vector<Shown>* Reach::shown = nullptr;

TEST_F(Reach, EveryControlIsAFingertipWideOnTheScreenAndNoTwoTargetsOverlap) {
  int controls = 0;
  for (const Shown& s : *shown) {
    SCOPED_TRACE(s.name);
    struct Control {
      std::string path;
      RectF target, drawn;
    };
    std::vector<Control> targets;
    for (auto& o : s.dump["objects"]) {
      if (!o["active"].get<bool>() || !o.contains("target")) continue;
      const std::string path = o["path"];
      const RectF t = RectOf(o["target"]);
      EXPECT_GE(t.w, 96 - 1e-3) << path;
      EXPECT_GE(t.h, 96 - 1e-3) << path;
      EXPECT_TRUE(t.x >= -1e-3 && t.y >= -1e-3 && t.x + t.w <= 720 + 1e-3 && t.y + t.h <= 1280 + 1e-3) << path;
      targets.push_back({path, t, o.contains("rect") ? RectOf(o["rect"]) : t});
    }
    for (size_t i = 0; i < targets.size(); ++i)
      for (size_t j = i + 1; j < targets.size(); ++j) {
        const Control &a = targets[i], &b = targets[j];
        const RectF overlap = a.target.Intersect(b.target);
        auto within = [&](const RectF& r) {
          return overlap.w < 1 || overlap.h < 1 ||
                 r.Intersect(overlap).w * r.Intersect(overlap).h >= overlap.w * overlap.h - 1;
        };
        EXPECT_TRUE(within(a.drawn) || within(b.drawn)) << a.path << " and " << b.path;
      }
    controls += static_cast<int>(targets.size());
  }
  EXPECT_GT(controls, 60);  // the level grid alone shows 35 and more
}

TEST_F(Reach, EveryTextStandsOutFromWhatLiesBehindIt) {
  for (const Shown& s : *shown) {
    SCOPED_TRACE(s.name);
    const Picture shot(s.shot);
    ASSERT_TRUE(shot.rgb) << IMG_GetError();
    // What a clipped view shows of its content: only what lies in its clip.
    std::vector<std::pair<std::string, RectF>> clips;
    for (auto& o : s.dump["objects"])
      if (o.contains("clip")) clips.push_back({o["path"].get<std::string>() + "/", RectOf(o["clip"])});
    int measured = 0;
    for (auto& o : s.dump["objects"]) {
      if (!o["active"].get<bool>() || !o.contains("color") || !o.contains("rect") || o["text"] == "") continue;
      const auto& c = o["color"];
      // Every fade is over when the screens are shot: a translucent text
      // stays so, and is measured as drawn.
      if (c[3].get<float>() <= 0) continue;
      RectF box = RectOf(o["rect"]);
      const std::string path = o["path"];
      if (path.rfind(s.front, 0) != 0) continue;
      for (const auto& [prefix, clip] : clips)
        if (path.rfind(prefix, 0) == 0) box = box.Intersect(clip);
      if (box.w * box.h < 0.5f * RectOf(o["rect"]).w * RectOf(o["rect"]).h) continue;  // mostly out of sight
      const std::optional<double> contrast =
          TextContrast(shot, box, Color{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()});
      const std::string what = path + " \"" + o["text"].get<std::string>() + "\"";
      if (!contrast) {
        ADD_FAILURE() << what << ": its glyphs are not found in its colour";
        continue;
      }
      EXPECT_GE(*contrast, 4.5) << what;
      ++measured;
    }
    EXPECT_GT(measured, 0);
  }
}

}  // namespace
