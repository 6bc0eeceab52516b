#pragma once
// Draws what the simulated ad network puts on screen, in our own window: the
// full-screen ad (a clearly marked test ad with its close countdown, and the
// reward progress of rewarded formats), the banners at the screen's edge, and
// the page a tapped banner opens. The player's input reaches the network
// through it: the close button, taps on the ad, taps on a banner.
//
// While a full-screen ad or a banner's page covers the screen, the overlay
// swallows all input so the game underneath gets none; a press the game took
// before the ad came up still gets its release (the game's touch capture).
// Outside a banner, input goes on to the game as usual. On a full-screen ad,
// back (Escape), Enter and Space close it once its close button shows, and
// Tab goes on to the keyboard's focus, which finds the close button
// ("FullScreen/CloseButton", game/ads/AdCloseButton.h) and nothing under the
// ad: the overlay is then a raycast target over the whole screen.
//
// Each piece on screen also has a child object of the overlay's ("Banner",
// "BannerPage", "FullScreen") for as long as it shows, carrying its rectangle,
// so scene dumps tell what covers the game; Update brings them up to date.
//
// Lifecycle: one overlay on an object of its own, kept across scene loads,
// made by the desktop platform set-up; it installs the engine's input blocker
// at creation and removes it when destroyed. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Drawable.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "platform/ads/AdPresentation.h"

class Engine;
class GameObject;
class SimulatedAdNetwork;

class AdOverlay : public Drawable {
 public:
  // Above every game canvas.
  static constexpr int kSortingOrder = 10000;
  // Canvas units per dp: the 720-unit canvas spans the network's 360 dp screen.
  static constexpr float kCanvasPerDp = 2.f;

  // Hit areas, in canvas units (origin top-left).
  static RectF CloseButtonRect();
  static RectF AdCardRect();
  static RectF BannerPageCloseRect();
  static RectF BannerRect(const BannerState& banner);

  // The overlay's object: a canvas of its own above the game's, kept across loads.
  static GameObject* Create(Engine& engine, SimulatedAdNetwork* network);

  explicit AdOverlay(SimulatedAdNetwork* network) : m_network(network) {}

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  bool NeedsFrames() const override;
  bool IsUI() const override { return true; }
  bool RaycastTarget() const override;
  // Whether the back key, pressed now, is the overlay's: a full-screen ad (its
  // close refused until the button shows) or a banner's page is up.
  bool TakesBack() const;
  RectF ScreenRect() const override;
  void Draw(Renderer& renderer) override;

  // The engine's input blocker: true when the event was the overlay's.
  bool HandleInput(const InputEvent& event);

 private:
  // What the press under way went to; its release is judged by the same.
  enum class Press { None, Game, Ad, Close, Banner, BannerPage, Covered };

  // A key while a full-screen ad is up: true when the overlay took it.
  bool FullScreenKey(const KeyPress& key);
  void DrawFullScreen(Renderer& renderer, const AdPresentation& ad);
  void DrawBanner(Renderer& renderer, const BannerState& banner);
  void DrawBannerPage(Renderer& renderer, const BannerState& banner);
  std::optional<BannerState> OpenedBanner() const;
  std::optional<BannerState> BannerAt(Vec2 point) const;
  // What is drawn, reduced to what changes the picture; a change marks the frame dirty.
  std::string Signature() const;

  struct Piece {
    std::string name;
    RectF rect;
  };
  // The pieces on screen, bottom first, as Draw draws them.
  std::vector<Piece> ShownPieces() const;
  // Makes the overlay's child objects match the pieces on screen.
  void SyncPieces();

  SimulatedAdNetwork* m_network;
  Press m_press = Press::None;
  int m_pressedBanner = 0;
  std::string m_drawn;
  std::vector<Piece> m_shownPieces;
  std::vector<ObjectRef> m_pieceObjects;
};
