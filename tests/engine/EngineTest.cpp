/*
 * Steps an engine frame by frame and checks what behaviours, scenes, pointer and key input, random
 * numbers, timers, the camera and the fullscreen keys make of it. Destruction, scene loads and
 * input take effect while a frame runs, so the tests act, advance with Frames or RunFrame, and
 * then look. Tests of callbacks attach Recorders that write to a log owned by the test; those
 * about the pointer empty it after a first frame and strip the Update entries before comparing.
 * The fullscreen tests also read the preferences shared through Prefs::Current().
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/headless/HeadlessBackend.h"
#include "support/TestEngine.h"

namespace {

// Writes the callbacks overridden here as "name.Event" into a list it does not own. Several
// recorders can share one list, so the order of events across objects can be compared as a single
// sequence.
struct Recorder : Behaviour {
  std::vector<std::string>* log;
  std::string name;
  Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void Awake() override { log->push_back(name + ".Awake"); }
  void Start() override { log->push_back(name + ".Start"); }
  void Update() override { log->push_back(name + ".Update"); }
  void OnPointerDown() override { log->push_back(name + ".Down"); }
  void OnPointerUp() override { log->push_back(name + ".Up"); }
  void OnPointerClick() override { log->push_back(name + ".Click"); }
  void OnSecondaryClick() override { log->push_back(name + ".RightClick"); }
  void OnDestroy() override { log->push_back(name + ".Destroy"); }
  bool HandlesPointer() const override { return true; }
};

TEST(Engine, LifecycleOrderAndDeferredDestroy) {
  std::vector<std::string> log;  // outlives the engine, whose objects write to it when destroyed
  TestEngine t;
  GameObject* a = t->CreateObject("a");
  a->AddBehaviour<Recorder>(&log, "a");
  // Awake runs inside AddBehaviour, before any frame. Start waits for the next frame and comes
  // just ahead of the first Update.
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake"}));
  t.Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.Start", "a.Update"}));
  log.clear();
  t->Destroy(a);
  EXPECT_TRUE(t->IsAlive(a));  // still there until the end of the frame
  t.Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Destroy"}));  // marked objects are not updated
  EXPECT_FALSE(t->IsAlive(a));
}

TEST(Engine, SceneLoadKeepsMarkedObjectsAndLogsTheName) {
  TestEngine t;
  // The builders take no argument, so they reach the engine through Engine::Current(), which has
  // to be this one when the load is carried out.
  t->Scenes().Add("One", [] { Engine::Current().CreateObject("fromOne"); });
  t->Scenes().Add("Two", [] { Engine::Current().CreateObject("fromTwo"); });
  t->LoadScene("One");
  t.Frames(1);
  GameObject* kept = t->CreateObject("kept");
  GameObject* child = t->CreateObject("child", kept);
  // Only the parent is marked. The child comes through the load because it hangs below it, which
  // the path lookup at the end confirms.
  t->DontDestroyOnLoad(kept);
  t->LoadScene("Two");
  EXPECT_EQ(t->ActiveSceneName(), "One");  // the load waits for the frame's end
  t.Frames(1);
  EXPECT_EQ(t->ActiveSceneName(), "Two");
  EXPECT_EQ(t->Find("fromOne"), nullptr);
  EXPECT_NE(t->Find("fromTwo"), nullptr);
  EXPECT_EQ(t->Find("kept/child"), child);
}

TEST(Engine, FindByNamePathAndTypeSkipsInactiveObjects) {
  TestEngine t;
  GameObject* pack = t->CreateObject("beginner");
  GameObject* count = t->CreateObject("Count", pack);
  GameObject* other = t->CreateObject("Count");
  EXPECT_EQ(t->Find("beginner/Count"), count);
  EXPECT_EQ(t->Find("medium/Count"), nullptr);
  // Both objects called Count are active here, and the bare name gives the nested one, which was
  // made first. Once that one is inactive, the same lookup passes on to the other.
  EXPECT_EQ(t->Find("Count"), count);
  count->SetActive(false);
  EXPECT_EQ(t->Find("Count"), other);
  EXPECT_EQ(pack->FindChild("Count"), count);  // a child path finds inactive children too
  EXPECT_NE(pack->GetInstanceID(), count->GetInstanceID());
}

TEST(Engine, RotationReadsBackInZeroTo360AndChildrenFollowTheirParent) {
  TestEngine t;
  GameObject* parent = t->CreateObject("p");
  GameObject* child = t->CreateObject("c", parent);
  child->SetLocalPosition({1, 0, 0});
  const std::pair<float, float> cases[] = {{0, 0}, {360, 0}, {-90, 270}, {450, 90}, {720.5f, 0.5f}};
  for (auto [set, read] : cases) {
    // Whole turns are added or taken away: -90 + 360 = 270, 450 - 360 = 90, 720.5 - 720 = 0.5. An
    // angle of 360 has to read as 0, hence the strict upper bound below.
    parent->SetRotationZ(set);
    EXPECT_NEAR(parent->RotationZ(), read, 1e-3) << set;
    EXPECT_GE(parent->RotationZ(), 0.f);
    EXPECT_LT(parent->RotationZ(), 360.f);
  }
  // A quarter turn takes the child's offset (1, 0) to (0, 1); the parent's position (2, 3) is then
  // added, giving (2, 4).
  parent->SetRotationZ(90);
  parent->SetLocalPosition({2, 3, 0});
  EXPECT_NEAR(child->Position().x, 2, 1e-5);
  EXPECT_NEAR(child->Position().y, 4, 1e-5);
  // With true, detaching keeps the world position, so y stays 4. Keeping the local offset (1, 0)
  // instead would put it at 0.
  child->SetParent(nullptr, true);
  EXPECT_NEAR(child->Position().y, 4, 1e-5);
}

TEST(Engine, TheReleaseGoesToTheObjectThatTookThePress) {
  std::vector<std::string> log;  // outlives the engine, whose objects write to it when destroyed
  TestEngine t;
  GameObject* left = t->CreateObject("left");
  left->SetPosition({-1, 0, 0});
  left->AddBehaviour<Collider>(Vec2{1, 1});
  left->AddBehaviour<Recorder>(&log, "left");
  GameObject* right = t->CreateObject("right");
  right->SetPosition({1, 0, 0});
  right->AddBehaviour<Collider>(Vec2{1, 1});
  right->AddBehaviour<Recorder>(&log, "right");
  // One frame lets both objects start, so the start-up entries can be cleared before any input
  // arrives.
  t.Frames(1);
  log.clear();
  // World (-1, 0) is canvas (260, 640); (1, 0) is (460, 640).
  t.Press({260, 640});
  t.Frames(1);
  // This lands on the right object, yet the left one gets the Up because it took the press. No
  // Click follows, since the pointer has left the pressed object, and the right one hears nothing.
  t.Release({460, 640});
  t.Frames(1);
  std::erase_if(log, [](const std::string& s) { return s.ends_with(".Update"); });
  EXPECT_EQ(log, (std::vector<std::string>{"left.Down", "left.Up"}));
}

// A world tile 4 units wide under a UI button of 100 canvas units, both in
// the middle of the screen, both writing to `log`.
void TileUnderButton(TestEngine& t, std::vector<std::string>& log) {
  // At 100 canvas units to a world unit, the tile spans x from 160 to 560 and the button from 310
  // to 410. So x = 360 lies on both, and x = 460 on the tile alone.
  GameObject* tile = t->CreateObject("tile");
  tile->AddBehaviour<Collider>(Vec2{4, 4});
  tile->AddBehaviour<Recorder>(&log, "tile");
  GameObject* canvas = t->CreateObject("Canvas");
  canvas->AddBehaviour<Canvas>();
  GameObject* button = t->CreateObject("button", canvas);
  button->AddBehaviour<Image>("", Vec2{100, 100});
  button->AddBehaviour<Recorder>(&log, "button");
  t.Frames(1);
  log.clear();
}

TEST(Engine, UICoversTheWorldAndClicksNeedTheReleaseOverTheElement) {
  std::vector<std::string> log;  // outlives the engine, whose objects write to it when destroyed
  TestEngine t;
  TileUnderButton(t, log);
  t.Press({360, 640});
  t.Frames(1);
  // Five units away from the press but still within the button, so it counts as a click, logged
  // after the Up.
  t.Release({365, 645});
  t.Frames(1);
  t.Press({360, 640});
  t.Frames(1);
  t.Release({500, 900});  // off the button: no click
  t.Frames(1);
  std::erase_if(log, [](const std::string& s) { return s.ends_with(".Update"); });
  EXPECT_EQ(log, (std::vector<std::string>{"button.Down", "button.Up", "button.Click", "button.Down", "button.Up"}));
}

TEST(Engine, ARightClickReachesTheWorldColliderUnlessTheUICoversIt) {
  std::vector<std::string> log;  // outlives the engine, whose objects write to it when destroyed
  TestEngine t;
  TileUnderButton(t, log);
  t->QueueInput({InputEvent::Type::SecondaryClick, {360, 640}});  // under the button
  t->QueueInput({InputEvent::Type::SecondaryClick, {460, 640}});  // the tile alone
  t.Frames(1);
  std::erase_if(log, [](const std::string& s) { return s.ends_with(".Update"); });
  // The button has a Recorder too, so a right click handed to it would show here. The covered
  // click reaches neither object.
  EXPECT_EQ(log, (std::vector<std::string>{"tile.RightClick"}));
}

TEST(Engine, RandomIsSeededAndStaysInItsRanges) {
  Random a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    int x = a.Range(0, 4);
    EXPECT_EQ(x, b.Range(0, 4));
    EXPECT_GE(x, 0);
    // The integer range leaves out its upper end, while the float check below admits it.
    EXPECT_LT(x, 4);
    float f = a.Range(-3.6f, 3.6f);
    // Drawn only to keep `b` in step with `a`; without it the next integers would come from
    // different points of the two streams.
    b.Range(-3.6f, 3.6f);
    EXPECT_GE(f, -3.6f);
    EXPECT_LE(f, 3.6f);
  }
  // An empty integer range gives its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(Engine, IdleOnlyWhenNothingMoves) {
  TestEngine t;
  GameObject* o = t->CreateObject("o");
  t.Frames(2);
  EXPECT_TRUE(t->Idle());
  t->Tweens().Start(o, "k", 0, 1, 0.1f, Ease::Linear, nullptr);
  EXPECT_FALSE(t->Idle());
  // Ten frames have to outlast the tween's 0.1 seconds for the engine to be idle again.
  t.Frames(10);
  EXPECT_TRUE(t->Idle());
  t->Invoke(o, 5.f, [] {});
  EXPECT_TRUE(t->Idle());  // a far timer lets the window sleep until it is due
  EXPECT_NEAR(t->NextTimerIn(), 5.0, 1e-3);
}

TEST(Engine, ScreenAndWorldPointsAgreeThroughAFittedCameraView) {
  TestEngine t;
  GameObject* cam = t->CreateObject("cam");
  auto* view = cam->AddBehaviour<Camera>();
  // The camera's 12.8 world units of height fill 1168 canvas units, so one unit is 1168 / 12.8 =
  // 91.25. The camera's own position falls on the middle of the view area, (720 / 2, 1168 / 2) =
  // (360, 584).
  view->viewArea = {0, 0, 720, 1168};
  view->viewHeight = 12.8f;
  cam->SetLocalPosition({0.5f, -1, 0});
  EXPECT_FLOAT_EQ(t->CanvasPerUnit(), 91.25f);
  const Vec2 centre = t->WorldToScreen({0.5f, -1, 0});
  EXPECT_FLOAT_EQ(centre.x, 360);
  EXPECT_FLOAT_EQ(centre.y, 584);
  // The second point lies past the view area's height of 1168, so the two mappings have to undo
  // each other outside the view as well.
  for (Vec2 p : {Vec2{0, 0}, Vec2{720, 1280}, Vec2{100, 1100}}) {
    const Vec2 back = t->WorldToScreen(t->ScreenToWorld(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
}

}  // namespace

namespace {

// The desktop's fullscreen keys toggle the window; other keys leave it as it
// is. The screens see every key either way.
TEST(Engine, F11AndAltEnterToggleFullscreen) {
  Log::SetQuiet(true);
  Prefs::Current().OpenInMemory();
  // Declared ahead of the engine that works on it, so it is destroyed after it.
  HeadlessBackend backend;
  Engine engine(backend);
  const struct {
    const char* key;
    bool toggles;
  } cases[] = {
      {"f11", true},       {"alt+enter", true},      {"shift+f11", true}, {"alt+shift+enter", true},
      {"enter", false},    {"ctrl+alt+enter", false}, {"alt+f11", false},  {"ctrl+f11", false},
      {"alt+space", false}, {"z", false},
  };
  bool fullscreen = false;
  for (const auto& c : cases) {
    InputEvent press{InputEvent::Type::Key, {}};
    press.keyPress = *ParseKeyPress(c.key);
    engine.QueueInput(press);
    engine.RunFrame();
    // An exclusive or: a toggling key flips the expected state, any other key leaves it. The state
    // carries over from case to case, so the order of the table matters.
    fullscreen = fullscreen != c.toggles;
    EXPECT_EQ(backend.Fullscreen(), fullscreen) << c.key;
    if (c.toggles) {
      // The default of -1 tells a preference that was never stored from a stored 0.
      EXPECT_EQ(Prefs::Current().GetInt(Engine::kFullscreenKey, -1), fullscreen ? 1 : 0) << c.key;
    }
    EXPECT_TRUE(engine.KeyPressedThisFrame(press.keyPress)) << c.key;
  }
  EXPECT_EQ(Prefs::Current().GetInt(Engine::kFullscreenKey, -1), 0);  // four toggles: back as it was
}

// Where the backend cannot fill the display, nothing is remembered as if it had.
TEST(Engine, AFullscreenTheBackendRefusesIsNotRemembered) {
  TestEngine t;
  InputEvent f11{InputEvent::Type::Key, {}};
  f11.keyPress = {Key::F11};
  t->QueueInput(f11);
  t.Frames(1);
  EXPECT_FALSE(t.backend.Fullscreen());
  // The key has to be absent, not merely 0, so that a refused request does not pass for a choice
  // of windowed mode.
  EXPECT_FALSE(Prefs::Current().HasKey(Engine::kFullscreenKey));
}

}  // namespace
