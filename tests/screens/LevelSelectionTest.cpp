// The level grid of a pack: passed, open and locked levels from the stored
// progress, what a press on each does, and the hand-placed level marker.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Prefs.h"
#include "engine/ScrollView.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "game/levels/Intent.h"
#include "game/screens/LevelBtn.h"
#include "game/screens/LevelBtnLoader.h"
#include "game/screens/ScreensConfig.h"
#include "platform/PlatformTestSupport.h"
#include "support/ScreenFixture.h"

namespace {

class LevelGrid : public ScreenFixture {
 protected:
  // The buttons are direct children of the content in level order, so level 1 is child 0 and
  // ButtonOf finds any level by its index.
  GameObject* Content() { return t->Find("LevelBtnLoader")->FindChild(LevelBtnLoader::kContentPath); }
  GameObject* ButtonOf(int lvl) { return Content()->Child(static_cast<size_t>(lvl - 1)); }
  // The progress and the pack are set before the load, because the grid marks its buttons from
  // them when the scene starts.
  void Open(const std::string& pack, int progress) {
    Prefs::Current().SetInt("best_passed_" + pack, progress);
    Intent::world = MakeWorldByKey(pack);
    Load("LevelSelection");
  }
  // Puts level `lvl` in sight and taps it.
  void TapLevel(int lvl) {
    auto* view = t->Find("Scroll View")->GetBehaviour<ScrollView>();
    // Buttons further down have a lower y, so its negative is the distance from the content's top.
    // Taking off 300 keeps the button below the view's upper edge: a button at y -1000 gives an
    // offset of 700. The frame that follows lets the scroll take effect before the button's screen
    // point is read.
    view->SetScrollOffset(-ButtonOf(lvl)->LocalPosition().y - 300);
    t.Frames(1);
    Tap(ScreenPoint(ButtonOf(lvl)));
  }
};

// The three states a level can be in, told by LookOf from the button alone and not from the stored
// progress.
enum class Look { Passed, Open, Locked };

// A level's state as its button shows it, checking that the colour, the
// badge (a lock on locked levels, a check on passed ones, none on the open
// one) and the number's colour all tell the same.
Look LookOf(GameObject* b) {
  // The checks are EXPECTs because a gtest ASSERT can't be used in a function that returns a
  // value; a mismatch is recorded and a state still comes back to the caller.
  const ScreensConfig& palette = ScreensConfig::Current();
  auto* button = b->GetBehaviour<Button>();
  const bool lock = b->Child(1)->ActiveSelf(), check = b->Child(2)->ActiveSelf();
  const Color number = b->FindChild("Text")->GetBehaviour<Text>()->style.color;
  // Drops the alpha, so a locked level's number is compared by hue alone and may be drawn fainter
  // than the palette's text colour.
  auto rgb = [](Color c) { return Color{c.r, c.g, c.b}; };
  if (!button->interactable()) {
    EXPECT_TRUE(lock && !check);
    EXPECT_EQ(b->GetBehaviour<Image>()->color, palette.levelLocked);
    EXPECT_EQ(rgb(number), rgb(palette.text));
    return Look::Locked;
  }
  EXPECT_FALSE(lock);
  const Color c = b->GetBehaviour<Image>()->color;
  EXPECT_TRUE(c == palette.levelPassed || c == palette.levelOpen);
  const bool passed = c == palette.levelPassed;
  EXPECT_EQ(check, passed);
  EXPECT_EQ(number, passed ? palette.text : palette.panelText);
  return passed ? Look::Passed : Look::Open;
}

TEST_F(LevelGrid, PassedOpenAndLockedLevelsReadApartWithoutTheirColours) {
  // Level 4 is stored as perfect and level 5 explicitly as not, so a key that exists with the
  // value 0 must show no badge.
  Prefs::Current().SetInt("perfect_beginner_4", 1);
  Prefs::Current().SetInt("perfect_beginner_5", 0);
  Open("beginner", 5);
  const struct {
    int lvl;
    std::vector<std::string> badges;  // those shown, in the order of the button's children
  } cases[] = {{4, {"check_badge", "perfect_badge"}}, {5, {"check_badge"}}, {6, {}}, {7, {"lock_badge"}}};
  for (auto& c : cases) {
    std::vector<std::string> shown;
    for (GameObject* child : ButtonOf(c.lvl)->Children())
      if (auto* image = child->GetBehaviour<Image>(); image && child->ActiveSelf()) shown.push_back(image->Sprite());
    EXPECT_EQ(shown, c.badges) << c.lvl;
  }
  // The perfect badge comes after the others: the lock and the check keep their places.
  EXPECT_EQ(ButtonOf(4)->Child(1)->Name(), "Lock");
  // LookOf reads the lock and the check by their index, 1 and 2, so a badge inserted before them
  // would break it.
  EXPECT_EQ(ButtonOf(4)->Child(2)->Name(), "Check");
  EXPECT_EQ(ButtonOf(4)->Child(3)->Name(), "PerfectBadge");
  Prefs::Current().DeleteKey("perfect_beginner_4");
  Prefs::Current().DeleteKey("perfect_beginner_5");
}

TEST_F(LevelGrid, EveryLevelHasANumberedButtonMarkedByTheProgress) {
  const struct {
    int progress;
    // Differs from progress only when more is stored than the pack holds: 9000 is cut to 800. At
    // 800 no level is left to be open, so no button has that look.
    int passedUpTo;  // levels 1..passedUpTo passed, the next open, the rest locked
  } cases[] = {{0, 0}, {5, 5}, {800, 800}, {9000, 800}};
  for (auto& c : cases) {
    Open("beginner", c.progress);
    ASSERT_EQ(Content()->Children().size(), 800u);
    for (int lvl = 1; lvl <= 800; ++lvl) {
      GameObject* b = ButtonOf(lvl);
      ASSERT_EQ(b->FindChild("Text")->GetBehaviour<Text>()->text, std::to_string(lvl));
      // With 5 passed, levels 1 to 5 want Passed, level 6 Open and level 7 onwards Locked.
      Look want = lvl <= c.passedUpTo ? Look::Passed : lvl == c.passedUpTo + 1 ? Look::Open : Look::Locked;
      ASSERT_EQ(LookOf(b), want) << "progress " << c.progress << ", level " << lvl;
    }
  }
}

// What the player sees of a button: its colour and its size.
struct DrawnLook {
  Color color;
  float scale;
};

// Two looks are alike only if all four colour channels and the scale are closer than kSeen. One
// clear difference is enough to tell them apart: scales 1 and 0.95 differ by 0.05 and read as
// different, 1 and 0.98 don't.
bool LooksAlike(const DrawnLook& a, const DrawnLook& b) {
  constexpr float kSeen = 0.04f;  // a difference of colour or size one notices
  auto near = [](float x, float y) { return std::abs(x - y) < kSeen; };
  return near(a.color.r, b.color.r) && near(a.color.g, b.color.g) && near(a.color.b, b.color.b) &&
         near(a.color.a, b.color.a) && near(a.scale, b.scale);
}

std::string Describe(const DrawnLook& l) {
  return "(" + std::to_string(l.color.r) + ", " + std::to_string(l.color.g) + ", " + std::to_string(l.color.b) +
         ", " + std::to_string(l.color.a) + ") x" + std::to_string(l.scale);
}

TEST_F(LevelGrid, HoverAndPressHaveTheirOwnLookThatNeverPassesForAnotherLevelState) {
  enum Pointer { Away, Over, Held };
  const char* kPointer[] = {"normal", "hovered", "pressed"};
  const struct {
    Look state;
    const char* name;
    int lvl;  // with levels 1..5 passed
  } states[] = {{Look::Passed, "passed", 5}, {Look::Open, "open", 6}, {Look::Locked, "locked", 7}};
  // Indexed by level state, then by pointer. All nine looks are gathered first, because the
  // comparisons below need the normal look of the other states too.
  DrawnLook seen[3][3];
  for (int s = 0; s < 3; ++s) {
    for (int p = Away; p <= Held; ++p) {
      // A fresh scene for each look, so no hover or press carries over from the one before.
      Open("beginner", 5);
      Seconds(1);
      GameObject* b = ButtonOf(states[s].lvl);
      ASSERT_EQ(LookOf(b), states[s].state);
      Vec2 at = ScreenPoint(b);
      t.Move(p == Away ? Vec2{at.x, at.y + 400} : at);
      if (p == Held) t.Press(at);
      // Time for the change of colour and size to settle, so the finished look is recorded and not
      // one halfway.
      Seconds(0.5f);
      seen[s][p] = {b->GetBehaviour<Image>()->DrawnColor(), b->WorldScale().x};
      t.Release({at.x, at.y + 400});  // off the button: no click
      t.Frames(1);
    }
  }
  for (int s = 0; s < 3; ++s) {
    for (int p = Away; p <= Held; ++p) {
      SCOPED_TRACE(std::string(kPointer[p]) + " " + states[s].name + " " + Describe(seen[s][p]));
      // Never the look of a level in another state.
      for (int other = 0; other < 3; ++other) {
        if (other != s) {
          EXPECT_FALSE(LooksAlike(seen[s][p], seen[other][Away])) << "looks " << states[other].name;
        }
      }
      if (states[s].state == Look::Locked) {
        EXPECT_TRUE(LooksAlike(seen[s][p], seen[s][Away])) << "a locked level does not answer the pointer";
      } else {
        // Compares with the pointer states before this one, so each pair is checked once: hovered
        // against normal, then pressed against normal and hovered.
        for (int q = Away; q < p; ++q) {
          EXPECT_FALSE(LooksAlike(seen[s][p], seen[s][q])) << "looks " << kPointer[q];
        }
      }
    }
  }
}

TEST_F(LevelGrid, TheExtraPackScrollsToItsOpenLevelAndDrawsOnlyWhatIsInSight) {
  Open("extra", 600);
  ASSERT_EQ(Content()->Children().size(), 1100u);
  EXPECT_TRUE(ButtonOf(601)->ActiveSelf());
  int active = 0;
  for (GameObject* b : Content()->Children()) active += b->ActiveSelf();
  // All 1100 buttons exist, but only those near the view are active. With 600 passed, level 601 is
  // the open one, so the view must start there and level 1 must be switched off.
  EXPECT_LT(active, 60);
  EXPECT_FALSE(ButtonOf(1)->ActiveSelf());
}

TEST_F(LevelGrid, APressAsksForAnAdOnEvenLevelsOnlyReportsAndOpensTheGame) {
  LogCapture log;
  const struct {
    int lvl;
    int interstitials;
  } cases[] = {{1, 0}, {2, 1}, {3, 0}, {4, 1}};
  // A known starting value for the first case. After that each case finds the level of the one
  // before, so the ad for level 2 is asked for at level 1 and the ad for level 4 at level 3.
  Intent::level_id = 9;
  for (auto& c : cases) {
    interstitials = 0;
    levelAtInterstitial.clear();
    analytics.events.clear();
    int before = Intent::level_id;
    // Progress 10 leaves levels 1 to 4 all passed, so each of them answers a press.
    Open("medium", 10);
    Seconds(1);
    TapLevel(c.lvl);
    EXPECT_EQ(interstitials, c.interstitials) << c.lvl;
    if (c.interstitials) {
      EXPECT_EQ(levelAtInterstitial, (std::vector<int>{before}));  // before the level is set
    }
    EXPECT_EQ(Intent::level_id, c.lvl);
    ASSERT_EQ(analytics.events.size(), 1u);
    const RecordedEvent& e = analytics.events[0];
    EXPECT_EQ(e.name, "ad_impression");
    ASSERT_EQ(e.parameters.size(), 2u);
    EXPECT_EQ(e.parameters[0].name, "content");
    EXPECT_EQ(e.parameters[0].value, "Level Opened: " + std::to_string(c.lvl));
    EXPECT_EQ(e.parameters[1].name, "content");
    EXPECT_EQ(e.parameters[1].value, " Scene: LevelSelection");
    EXPECT_TRUE(log.Has("level selection: level before " + std::to_string(before)));
    EXPECT_TRUE(FramesUntil("Game", 31));
  }
}

TEST_F(LevelGrid, ALockedLevelDoesNothingAndThePassedOnesOpenAgainWithoutChangingProgress) {
  Open("hard", 3);
  Seconds(1);
  // With 3 passed, level 4 is the open one and 6 is locked. The second that follows outlasts a
  // scene change, so a wrongly accepted press would show in the scene's name.
  TapLevel(6);
  Seconds(1);
  EXPECT_EQ(t->ActiveSceneName(), "LevelSelection");
  EXPECT_TRUE(analytics.events.empty());
  TapLevel(2);
  EXPECT_TRUE(FramesUntil("Game", 31));
  EXPECT_EQ(Intent::level_id, 2);
  EXPECT_EQ(Prefs::Current().GetInt("best_passed_hard"), 3);
}

// Builds the marker by hand, without the LevelSelection scene. For level 3, progress 2 makes it
// open, 5 passed and 0 locked; 900 lies beyond the pack's 800 levels and gets the locked tint.
TEST(LevelBtn, TintsItselfByTheStateOfItsLevel) {
  GameTestEngine t;
  Intent::world = std::make_unique<WorldBeginner>();
  const struct {
    int count, progress;
    Color want;
  } cases[] = {{3, 2, {1, 1, 1, 1}}, {3, 5, {0.9f, 0.9f, 0.9f, 1}}, {3, 0, {1, 1, 1, 0.2f}},
               {900, 0, {1, 1, 1, 0.2f}}};
  for (auto& c : cases) {
    Prefs::Current().SetInt("best_passed_beginner", c.progress);
    GameObject* o = t->CreateObject("Level");
    o->AddBehaviour<SpriteRenderer>("level_button", Vec2{1, 1});
    t->CreateObject("level_nbr", o)->AddBehaviour<Text>();
    auto* marker = o->AddBehaviour<LevelBtn>();
    // Has to be set before the first frame, in which the marker picks its tint and writes its
    // number.
    marker->count = c.count;
    t.Frames(1);
    EXPECT_EQ(o->GetBehaviour<SpriteRenderer>()->color, c.want) << c.count << " at " << c.progress;
    EXPECT_EQ(o->FindChild("level_nbr")->GetBehaviour<Text>()->text, std::to_string(c.count));
    EXPECT_EQ(marker->l == nullptr, c.count > 800);
  }
}

}  // namespace
