#include "game/screens/HowToPlayCard.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "game/board/BoardView.h"
#include "game/screens/Dialog.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/ScreensConfig.h"

using namespace ScreenKit;

namespace {
constexpr Vec2 kSize{600, 900};
constexpr Vec2 kArtSize{600, 720};  // panel.svg as drawn
constexpr float kArtHeaderY = 85;   // its header band's middle, from the top
constexpr float kFirstStepY = 160, kStepPitch = 210;
constexpr float kPictureX = -170, kTextX = -60;
constexpr float kCell = 76;                          // a tile in the pictures, canvas units
constexpr float kPlateSize = kCell * 136.f / 116.f;  // howto_plate.svg round its socket
constexpr float kWorldToCard = kCell / 1.2f;         // the board's world units at that size

// Closes the card when the dim around it is tapped.
class TapOutside : public Behaviour {
 public:
  bool HandlesPointer() const override { return true; }
  void OnPointerClick() override {
    if (GameObject* card = gameObject().Parent())
      if (auto* c = card->GetBehaviour<HowToPlayCard>()) c->OnClickClose();
  }
};

GameObject* Turned(GameObject* o, float degrees) {
  o->SetLocalRotation(degrees);
  return o;
}

// A tile of the board at `at`: its stone piece, and its water when `wet`.
void Tile(GameObject* picture, const char* kind, Vec2 at, float degrees, bool wet) {
  Picture(picture, "Plate", "howto_plate", {kPlateSize, kPlateSize}, at);
  GameObject* tile = Turned(Picture(picture, "Tile", std::string("tile_") + kind, {kCell, kCell}, at), degrees);
  if (wet) Picture(tile, "Water", std::string("water_") + kind, {kCell, kCell}, {});
}

// A tap turns the tile a quarter, a drag turns it round: a bend caught mid-turn,
// the way it goes, and the finger on it.
void TurnPicture(GameObject* picture) {
  Tile(picture, "angle", {0, 0}, 20, false);
  Picture(picture, "Arrow", "howto_turn", {150, 150}, {0, 2});
  Picture(picture, "Hand", "guide_hand", {56, 70}, {40, -50});
}

// The source at the top with its valve, and the water running into a tile.
void ValvePicture(GameObject* picture) {
  const Vec2 marker{BoardView::kMarkerSize.x * kWorldToCard, BoardView::kMarkerSize.y * kWorldToCard};
  const Vec2 tile{0, -46};
  Tile(picture, "line", tile, 90, true);
  GameObject* source = Picture(picture, "Source", "source", marker, {0, tile.y + kPlateSize / 2 + marker.y / 2 - 6});
  const float valve = BoardView::kValveSize * kWorldToCard;
  Turned(Picture(source, "Valve", "valve", {valve, valve},
                 {BoardView::kValveOffset.x * kWorldToCard, BoardView::kValveOffset.y * kWorldToCard}),
         -30);
}

// The water down a tile into the drain at the foot, and the level passed.
void DrainPicture(GameObject* picture) {
  const Vec2 marker{BoardView::kMarkerSize.x * kWorldToCard, BoardView::kMarkerSize.y * kWorldToCard};
  const Vec2 tile{0, 46};
  GameObject* drain = Picture(picture, "Drain", "drain", marker, {0, tile.y - kPlateSize / 2 - marker.y / 2 + 6});
  // The water on down the drain's neck, to its grate.
  Turned(Picture(drain, "Water", "water_line", {marker.y * 0.34f, kCell}, {0, marker.y * 0.33f}), 90);
  Tile(picture, "line", tile, 90, true);
  Picture(picture, "Check", "check_badge", {48, 48}, {56, -62});
}

struct Step {
  const char* name;
  void (*draw)(GameObject* picture);
  const char* line1;
  const char* line2;
};
const Step kSteps[] = {
    {"TurnStep", TurnPicture, "Turn the tiles", "Tap one, or drag it round."},
    {"ValveStep", ValvePicture, "Mind the valve", "It lets the water run."},
    {"DrainStep", DrainPicture, "Reach the drain", "Lead the water down to it."},
};
}  // namespace

GameObject* HowToPlayCard::Open(GameObject& panel) {
  if (GameObject* open = panel.FindChild(kName)) return open;
  const ScreensConfig& c = Palette();
  GameObject* o = Group(&panel, kName);
  o->AddBehaviour<Dialog>();
  // The dim takes every press around the card; a tap there closes it.
  GameObject* dim = Group(o, "Backdrop");
  dim->AddBehaviour<Image>("", Vec2{Engine::kCanvasWidth * 2, Engine::kCanvasHeight * 2}, c.overlay);
  dim->AddBehaviour<TapOutside>();
  // The card itself takes its presses, so a tap on it keeps it open.
  Group(o, "Frame")->AddBehaviour<Image>("panel", kSize);
  const float headerY = kSize.y / 2 - kArtHeaderY * kSize.y / kArtSize.y;
  Label(o, "Title", "How to play", 44, c.text, true, {0, headerY});
  Button* close = RoundButton(o, "CloseButton", "icon_close", c.close, {kSize.x / 2 - 78, headerY}, 80);
  close->onClick.AddListener([o] {
    if (auto* card = o->GetBehaviour<HowToPlayCard>()) card->OnClickClose();
  });
  float y = kFirstStepY;
  for (const Step& s : kSteps) {
    GameObject* step = Group(o, s.name, {0, y});
    s.draw(Group(step, "Picture", {kPictureX, 0}));
    Label(step, "Line1", s.line1, 30, c.panelText, true, {kTextX, 20}, TextAlign::Left);
    Label(step, "Line2", s.line2, 24, c.panelText, false, {kTextX, -22}, TextAlign::Left);
    y -= kStepPitch;
  }
  o->AddBehaviour<HowToPlayCard>();
  Log::Info("settings: how to play opened");
  Engine::Current().MarkDirty();
  return o;
}

void HowToPlayCard::OnClickClose() {
  Log::Info("settings: how to play closed");
  Engine::Current().Destroy(&gameObject());
}
