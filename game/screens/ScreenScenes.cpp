#include "game/screens/ScreenScenes.h"

#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/GridLayout.h"
#include "engine/Image.h"
#include "engine/Registry.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "game/audio/MusicManager.h"
#include "game/levels/Intent.h"
#include "game/ads/BannerStrip.h"
#include "game/levels/PackInfo.h"
#include "game/screens/CameraScene.h"
#include "game/screens/HomeScene.h"
#include "game/screens/LevelBtnLoader.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/PackCards.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/ScreensConfig.h"
#include "game/screens/SelectWorld.h"
#include "game/screens/TweenComer.h"
#include "game/screens/WorldSelection.h"

using namespace ScreenKit;

namespace {
// The top bar of the menus: corner buttons and the title share one line.
constexpr float kBarY = 560;
constexpr float kCornerX = 290;
// The backdrop's colours where the level grid's view begins and ends, so the
// fades blend into the picture.
constexpr Color kSkyAtGridTop = Color::Hex(0x19234e);
// The top edge of the level grid's view, under the top bar.
constexpr float kGridTop = 468;
constexpr Color kGroundAtGridBottom = Color::Hex(0x262c5a);

std::string PackTitle(const std::string& key) {
  const PackInfo* pack = PackInfo::ByKey(key);
  return pack ? pack->title : "Levels";
}

template <class Marker>
GameObject* Sliding(GameObject* parent, const std::string& name, Vec2 pos) {
  GameObject* g = Group(parent, name, pos);
  g->AddBehaviour<Marker>();
  return g;
}

// What every menu screen has: the camera, the music, the backdrop, the canvas
// and the top bar with the back button in its corner.
struct Menu {
  GameObject* canvas;
  GameObject* bar;
  Button* back;
};

Menu MenuScreen() {
  SceneCamera();
  MusicManager::CreatePlayer();
  Backdrop();
  GameObject* canvas = UiCanvas();
  GameObject* bar = Sliding<TweenUpComer>(canvas, "TopBar", {0, kBarY});
  return {canvas, bar, BackButton(bar, {-kCornerX, 0})};
}
}  // namespace

namespace ScreenScenes {

void BuildLoading() {
  const ScreensConfig& c = Palette();
  Engine& e = Engine::Current();
  // No scene-change controller here: nothing leaves this screen but the load.
  PlainCamera()->GetBehaviour<::Camera>()->background = c.sky;
  MusicManager::CreatePlayer();
  Backdrop();
  GameObject* canvas = UiCanvas();
  Picture(canvas, "Logo", "logo", {520, 260}, {0, 250});
  Label(canvas, "Title", "AQUEDUCT", 84, c.text, true, {0, 60});
  Label(canvas, "Tagline", "Turn the pipes, lead the water home", 28, {c.text.r, c.text.g, c.text.b, 0.8f}, false,
        {0, -10});
  GameObject* holder = Group(canvas, "LoadingBarHolder", {0, -430});
  Picture(holder, "Frame", "loading_frame", {560, 48}, {0, 0});
  GameObject* fill = Picture(holder, "Fill", "loading_fill", {560, 48}, {0, 0});
  auto* bar = fill->GetBehaviour<Image>();
  bar->fillAmount = 0;
  Label(holder, "Text", "Loading...", 28, c.text, false, {0, 56});
  e.CreateObject("LoadingScreen")->AddBehaviour<LoadingScreen>(holder, bar);
}

void BuildHome() {
  const ScreensConfig& c = Palette();
  Engine& e = Engine::Current();
  const Menu menu = MenuScreen();
  GameObject* canvas = menu.canvas;
  auto* home = e.CreateObject("HomeScene")->AddBehaviour<HomeScene>();
  // Back from here closes the game: the corner button says so.
  menu.back->gameObject().FindChild("Icon")->GetBehaviour<Image>()->SetSprite("icon_close");
  menu.back->targetGraphic->color = c.close;
  Button* settings = RoundButton(menu.bar, "SettingsButton", "icon_settings", c.toggle, {kCornerX, 0}, 96);
  settings->onClick.AddListener([home] { home->OnClickSettings(); });

  GameObject* title = Sliding<TweenUpComer>(canvas, "Title", {0, 300});
  Picture(title, "Logo", "logo", {520, 260}, {0, 0});
  Label(title, "Name", "AQUEDUCT", 84, c.text, true, {0, -190});

  GameObject* buttons = Sliding<TweenDownComer>(canvas, "Menu", {0, -120});
  Button* play = PillButton(buttons, "PlayButton", "Play", "icon_play", c.play, {0, 0}, {440, 128});
  play->onClick.AddListener([home] { home->OnClickPlay(); });

  GameObject* switches = Sliding<TweenRightComer>(canvas, "Switches", {0, -310});
  // Four round controls, 160 apart: music, sounds, invite, more games.
  Toggle* music = RoundToggle(switches, "MusicToggle", "icon_music", "icon_music_off", c.toggle, {-240, 0});
  music->onValueChanged.AddListener([home](bool) { home->OnClickToggleMusic(); });
  Toggle* fx = RoundToggle(switches, "FXToggle", "icon_fx", "icon_fx_off", c.toggle, {-80, 0});
  fx->onValueChanged.AddListener([home](bool) { home->OnClickToggleFX(); });
  Button* invite = RoundButton(switches, "InviteButton", "icon_invite", c.continueTint, {80, 0});
  invite->onClick.AddListener([home] { home->OnClickInvite(); });
  Button* store = RoundButton(switches, "StoreButton", "icon_store", c.home, {240, 0});
  store->onClick.AddListener([home] { home->OnClickQuenzel(); });
  Label(switches, "MusicCaption", "Music", 24, c.text, false, {-240, -86});
  Label(switches, "FXCaption", "Sounds", 24, c.text, false, {-80, -86});
  Label(switches, "InviteCaption", "Invite", 24, c.text, false, {80, -86});
  Label(switches, "StoreCaption", "More games", 24, c.text, false, {240, -86});

  // A shortcut into the first pack, in the world so it rides with the camera;
  // its tap area ends a little above the banner's strip.
  const Vec2 quickArea{5.2f, 0.7f};
  const float stripTop = e.ScreenToWorld({Engine::kCanvasWidth / 2, BannerStrip::kTop}).y;
  GameObject* quick = e.CreateObject("QuickPlay");
  quick->SetLocalPosition({0, stripTop + quickArea.y / 2 + 0.2f, 0});
  auto* text = quick->AddBehaviour<Text>("Quick play: Beginner", 30, c.text, true);
  text->worldSpace = true;
  quick->AddBehaviour<Collider>(quickArea);
  quick->AddBehaviour<SelectWorld>()->world = World::Enum::BEGINNER;
}

void BuildWorldSelection() {
  const ScreensConfig& c = Palette();
  Engine& e = Engine::Current();
  const Menu menu = MenuScreen();
  GameObject* canvas = menu.canvas;
  auto* controller = e.CreateObject("WorldSelection")->AddBehaviour<WorldSelection>();
  Label(menu.bar, "Title", "Choose a pack", 50, c.text, true, {14, 0});

  PackCards::Build(canvas, controller, PackInfo::All());
}

void BuildLevelSelection() {
  const ScreensConfig& c = Palette();
  const Menu menu = MenuScreen();
  GameObject* canvas = menu.canvas;
  GameObject* bar = menu.bar;
  const std::string key = Intent::world ? Intent::world->Key() : std::string();
  HomeButton(bar, {kCornerX, 0});
  Label(bar, "Title", PackTitle(key), 52, c.text, true, {0, 14});
  if (Intent::world) {
    const std::string progress =
        std::to_string(Intent::world->bestPassed()) + " of " + std::to_string(Intent::world->Count()) + " passed";
    Label(bar, "Progress", progress, 26, {c.text.r, c.text.g, c.text.b, 0.8f}, false, {0, -34});
  }

  // The grid's view runs from under the top bar down to the banner's strip.
  const float gridBottom = BannerStrip::kTopUi;
  GameObject* loader = Group(canvas, "LevelBtnLoader");
  GameObject* panel = Sliding<TweenDownComer>(loader, "Panel", {0, (kGridTop + gridBottom) / 2});
  GameObject* view = Group(panel, "Scroll View");
  const Vec2 viewport{700, kGridTop - gridBottom};
  // Catches drags and the wheel between the buttons; draws nothing.
  view->AddBehaviour<Image>("", viewport, Color{0, 0, 0, 0});
  GameObject* port = Group(view, "Viewport");
  port->AddBehaviour<RectMask>()->size = viewport;
  GameObject* content = Group(port, "Content");
  auto* grid = content->AddBehaviour<GridLayout>();
  grid->cellSize = {112, 112};
  grid->spacing = {22, 22};
  grid->constraintCount = 5;
  grid->paddingTop = 16;
  grid->paddingBottom = 40;
  auto* scroll = view->AddBehaviour<ScrollView>();
  scroll->viewport = port;
  scroll->content = content;
  scroll->viewportSize = viewport;
  // The grid fades into the sky at both edges of the view instead of being cut.
  const float fade = 36;
  Picture(panel, "TopFade", "fade_edge", {viewport.x + 20, fade}, {0, viewport.y / 2 - fade / 2},
          kSkyAtGridTop);
  GameObject* bottom =
      Picture(panel, "BottomFade", "fade_edge", {viewport.x + 20, fade}, {0, -viewport.y / 2 + fade / 2}, kGroundAtGridBottom);
  bottom->SetLocalRotation(180);
  loader->AddBehaviour<LevelBtnLoader>();
}

void Register(SceneRegistry& scenes) {
  scenes.Add(SceneName::Loading, BuildLoading);
  scenes.Add(SceneName::Home, BuildHome);
  scenes.Add(SceneName::WorldSelection, BuildWorldSelection);
  scenes.Add(SceneName::LevelSelection, BuildLevelSelection);
}

}  // namespace ScreenScenes
