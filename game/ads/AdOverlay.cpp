/*
 * Paints the simulated network's ads over the game and turns presses and keys into calls on that
 * network. The network holds the state: Update boils it down to a signature, and a changed
 * signature marks the frame dirty and brings the child objects into line, while Draw reads the
 * network afresh. Input comes in through the blocker set in Awake, and a pointer press is
 * remembered until its release, which acts only on the target the press began on. Drawing and hit
 * tests share the same rectangles, so a change to one of them moves both.
 */
#include "game/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "game/ads/AdCloseButton.h"
#include "game/ads/AdOverlayPiece.h"
#include "platform/ads/SimulatedAdNetwork.h"

namespace {

const Color kCream = Color::Hex(0xFFF4E0);
const Color kBrown = Color::Hex(0x7A3B22);
const Color kNight = Color::Hex(0x0B1026);
const Color kDim = Color::Hex(0xFFF4E0, 0.7f);

constexpr float kCloseSize = 96.f;  // as large as every other control's target
constexpr Vec2 kCloseCentre{652.f, 76.f};
constexpr RectF kCard{60.f, 190.f, 600.f, 760.f};
// The red button drawn in the card picture, in card units (600 x 760).
constexpr RectF kCardButton{150.f, 600.f, 300.f, 84.f};
constexpr RectF kRewardBar{110.f, 1010.f, 500.f, 28.f};

TextStyle Style(float size, Color color, bool bold = false, TextAlign align = TextAlign::Center) {
  TextStyle s;
  s.size = size;
  s.color = color;
  s.bold = bold;
  s.align = align;
  return s;
}

Vec2 Centre(const RectF& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// The button's place in the card moved to the canvas: x is 60 + 150 = 210 and y is 190 + 600 =
// 790, with the size unchanged.
RectF CardButton() {
  return {kCard.x + kCardButton.x, kCard.y + kCardButton.y, kCardButton.w, kCardButton.h};
}

// Whole seconds left, as a countdown shows them: 2.01 s is "3".
int CeilSeconds(double seconds) { return seconds <= 0 ? 0 : static_cast<int>(std::ceil(seconds - 1e-6)); }

const char* Title(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::RewardedInterstitial: return "Rewarded interstitial";
    case AdFormat::AppOpen: return "App open";
    case AdFormat::Banner: return "Banner";
  }
  return "";
}

void DrawTestBadge(Renderer& r, RectF badge, float textSize) {
  r.DrawRect(badge, kCream);
  r.DrawText("Test ad", Centre(badge), Style(textSize, kBrown, true));
}

}  // namespace

// The centre less half the size: 652 - 48 = 604 and 76 - 48 = 28, so the target is 96 x 96 units
// from (604, 28).
RectF AdOverlay::CloseButtonRect() {
  return {kCloseCentre.x - kCloseSize / 2, kCloseCentre.y - kCloseSize / 2, kCloseSize, kCloseSize};
}

RectF AdOverlay::AdCardRect() { return kCard; }

RectF AdOverlay::BannerPageCloseRect() { return CardButton(); }

// Banner sizes come in dp and are doubled: 320 x 50 dp becomes 640 x 100 units, which leaves 40 on
// either side of the 720-unit canvas. A position other than Top puts the banner at the bottom
// edge.
RectF AdOverlay::BannerRect(const BannerState& banner) {
  float w = banner.size.width * kCanvasPerDp, h = banner.size.height * kCanvasPerDp;
  float y = banner.position == AdPosition::Top ? 0.f : Engine::kCanvasHeight - h;
  return {(Engine::kCanvasWidth - w) / 2, y, w, h};
}

void AdOverlay::Awake() {
  Engine::Current().SetInputBlocker([this](const InputEvent& e) { return HandleInput(e); });
}

// The blocker holds a pointer to this overlay, so it has to go before the object does; otherwise
// the next event would call into a destroyed overlay.
void AdOverlay::OnDestroy() { Engine::Current().SetInputBlocker(nullptr); }

bool AdOverlay::NeedsFrames() const {
  // The countdown and reward bar run on the network's clock, which only moves with frames.
  return m_network->Presentation().has_value() || m_network->PendingLoadCount() > 0;
}

// With no ad and no banner the signature is empty, as m_drawn is at the start, so an idle overlay
// neither redraws nor makes objects.
void AdOverlay::Update() {
  std::string now = Signature();
  if (now != m_drawn) {
    m_drawn = std::move(now);
    Engine::Current().MarkDirty();
    SyncPieces();
  }
}

std::vector<AdOverlay::Piece> AdOverlay::ShownPieces() const {
  const RectF screen{0, 0, Engine::kCanvasWidth, Engine::kCanvasHeight};
  std::vector<Piece> pieces;
  bool page = false;
  for (const BannerState& b : m_network->Banners()) {
    if (b.loaded && b.visible) pieces.push_back({"Banner", BannerRect(b)});
    page = page || b.opened;
  }
  // One page is listed however many banners are marked opened, and it comes after the banners
  // because it covers them.
  if (page) pieces.push_back({"BannerPage", screen});
  if (m_network->Presentation()) pieces.push_back({"FullScreen", screen});
  return pieces;
}

// Compares names and rectangles only, so a tick of the countdown, which changes the signature,
// leaves the objects and the close button alone. When any piece differs, all of them are destroyed
// and made anew in drawing order.
void AdOverlay::SyncPieces() {
  std::vector<Piece> now = ShownPieces();
  const bool same = now.size() == m_shownPieces.size() &&
                    std::equal(now.begin(), now.end(), m_shownPieces.begin(), [](const Piece& a, const Piece& b) {
                      return a.name == b.name && a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.w == b.rect.w &&
                             a.rect.h == b.rect.h;
                    });
  if (same) return;
  Engine& e = Engine::Current();
  for (GameObject* o : m_pieceObjects) e.Destroy(o);
  m_pieceObjects.clear();
  for (const Piece& p : now) {
    GameObject* o = e.CreateObject(p.name, &gameObject());
    // Placed like any UI object: its centre in canvas units from the middle, y up.
    o->SetLocalPosition({p.rect.x + p.rect.w / 2 - Engine::kCanvasWidth / 2,
                         Engine::kCanvasHeight / 2 - (p.rect.y + p.rect.h / 2), 0});
    o->AddBehaviour<AdOverlayPiece>(p.rect);
    if (p.name == "FullScreen") {
      GameObject* close = e.CreateObject("CloseButton", o);
      const RectF r = CloseButtonRect();
      // The parent piece spans the canvas and so sits at its middle, which lets the same
      // conversion serve for a position local to it: x is 652 - 360 = 292.
      close->SetLocalPosition(
          {r.x + r.w / 2 - Engine::kCanvasWidth / 2, Engine::kCanvasHeight / 2 - (r.y + r.h / 2), 0});
      close->AddBehaviour<AdCloseButton>(m_network);
      close->AddBehaviour<AdCloseControl>(m_network);
    }
    m_pieceObjects.push_back(o);
  }
  m_shownPieces = std::move(now);
}

// Times are cut to what the eye can tell apart, the countdown to whole seconds and the reward bar
// to whole units, so frames between two steps need no redraw. A new thing that Draw shows must be
// added here, or its change will not mark the frame dirty.
std::string AdOverlay::Signature() const {
  std::string s;
  if (auto ad = m_network->Presentation()) {
    s += std::string(ToString(ad->format)) + ad->adUnitId + "|" + std::to_string(CeilSeconds(ad->CloseCountdown())) +
         "|" + std::to_string(ad->clicks) + "|" + (ad->rewardEarned ? "R" : "-");
    if (ad->rewarded) s += "|" + std::to_string(static_cast<int>(kRewardBar.w * ad->elapsed / ad->watchTime));
  }
  for (const BannerState& b : m_network->Banners())
    s += "#" + std::to_string(b.id) + (b.loaded ? "L" : "-") + (b.visible ? "V" : "-") + (b.opened ? "O" : "-");
  return s;
}

std::optional<BannerState> AdOverlay::OpenedBanner() const {
  for (const BannerState& b : m_network->Banners())
    if (b.opened) return b;
  return std::nullopt;
}

// Banners that are hidden or not loaded take no press. Where two overlap, the first in the
// network's list wins. The result is a copy.
std::optional<BannerState> AdOverlay::BannerAt(Vec2 point) const {
  for (const BannerState& b : m_network->Banners())
    if (b.loaded && b.visible && BannerRect(b).Contains(point)) return b;
  return std::nullopt;
}

// The ad and the page are read once, before anything is acted on, so an event is judged by what
// was up when it arrived, even if it closes that very thing.
bool AdOverlay::HandleInput(const InputEvent& e) {
  using T = InputEvent::Type;
  const std::optional<AdPresentation> shown = m_network->Presentation();
  const std::optional<BannerState> page = OpenedBanner();
  const bool covered = shown || page;
  switch (e.type) {
    case T::PointerDown:
      // Tested from the top down, the reverse of the drawing order: ad, page, banner, game. A
      // press on the page outside its button becomes Covered, which is swallowed and does nothing
      // on release.
      if (shown) {
        m_press = CloseButtonRect().Contains(e.pos) ? Press::Close : Press::Ad;
      } else if (page) {
        m_press = BannerPageCloseRect().Contains(e.pos) ? Press::BannerPage : Press::Covered;
      } else if (auto banner = BannerAt(e.pos)) {
        m_press = Press::Banner;
        m_pressedBanner = banner->id;
      } else {
        m_press = Press::Game;
        return false;
      }
      return true;
    case T::PointerMove:
      if (m_press == Press::Game) return false;  // a drag the game started goes on to its end
      // A press that began on the overlay keeps its moves even if the ad has gone meanwhile. With
      // no press and nothing covering, hovering goes to the game.
      return covered || m_press != Press::None;
    case T::PointerUp: {
      const Press press = m_press;
      m_press = Press::None;
      if (press == Press::Game) return false;
      // A press counts only if it is let go on the target it began on and that target is still up,
      // so sliding off the button cancels it.
      if (press == Press::Close && shown && CloseButtonRect().Contains(e.pos)) {
        m_network->CloseShownAd();
      } else if (press == Press::Ad && shown && AdCardRect().Contains(e.pos)) {
        m_network->ClickShownAd();
      } else if (press == Press::BannerPage && page && BannerPageCloseRect().Contains(e.pos)) {
        m_network->CloseBannerContent(page->id);
      } else if (press == Press::Banner) {
        auto banner = BannerAt(e.pos);
        // Compared by id: pressing one banner and letting go over another opens neither.
        if (banner && banner->id == m_pressedBanner) m_network->ClickBanner(banner->id);
      }
      // The game never saw the start of a press the overlay took, so it must not get the release
      // either, even when nothing covers it any more.
      return press != Press::None || covered;
    }
    case T::Wheel: return covered;
    case T::Key:
      if (shown) return FullScreenKey(e.keyPress);
      return covered;  // the keys play the game, not what covers it
    case T::SecondaryClick:
      return covered || BannerAt(e.pos).has_value();
    case T::Back:
      // The back key closes what covers the game, once its close button works.
      if (shown) {
        m_network->CloseShownAd();
        // Taken even when the network refuses to close yet, so that back does not act on the game
        // under the ad.
        return true;
      }
      if (page) {
        m_network->CloseBannerContent(page->id);
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool AdOverlay::FullScreenKey(const KeyPress& key) {
  if (key.ctrl || key.alt) return true;  // shortcuts of the game under it (Alt+Enter is the window's)
  switch (key.key) {
    case Key::Enter:
    case Key::Space:
      m_network->CloseShownAd();  // as back does: refused, and said so, until the close button shows
      return true;
    case Key::Tab: return false;  // to the keyboard's focus: its one stop is the close button
    default: return true;
  }
}

// A banner alone does not count: ScreenRect is the whole canvas, so a target then would block the
// game everywhere, not just under the banner.
bool AdOverlay::RaycastTarget() const { return m_network->Presentation().has_value() || OpenedBanner().has_value(); }

// What covers the screen takes the back key as well (HandleInput).
bool AdOverlay::TakesBack() const { return RaycastTarget(); }

RectF AdOverlay::ScreenRect() const { return {0, 0, Engine::kCanvasWidth, Engine::kCanvasHeight}; }

void AdOverlay::Draw(Renderer& r) {
  const std::optional<AdPresentation> shown = m_network->Presentation();
  std::optional<BannerState> page;
  for (const BannerState& b : m_network->Banners()) {
    if (b.loaded && b.visible) DrawBanner(r, b);
    if (b.opened) page = b;
  }
  // Drawn after the loop so that the page lies over every banner, and the full-screen ad over the
  // page.
  if (page) DrawBannerPage(r, *page);
  if (shown) DrawFullScreen(r, *shown);
}

void AdOverlay::DrawFullScreen(Renderer& r, const AdPresentation& ad) {
  r.DrawRect({0, 0, Engine::kCanvasWidth, Engine::kCanvasHeight}, kNight);
  DrawTestBadge(r, {28, 52, 140, 48}, 26);
  r.DrawText(Title(ad.format), {188, 66}, Style(30, kCream, true, TextAlign::Left));
  r.DrawText(ad.adUnitId, {188, 100}, Style(20, kDim, false, TextAlign::Left));

  // The close button draws itself, above this (AdCloseButton).

  r.DrawSprite("ad_card", Centre(kCard), {kCard.w, kCard.h}, 0, {1, 1, 1, 1});
  r.DrawText("Aqueduct", {360, kCard.y + 500}, Style(54, kBrown, true));
  r.DrawText("A test ad from the simulated ad network", {360, kCard.y + 556}, Style(24, kBrown));
  r.DrawText("Learn more", Centre(CardButton()), Style(32, kCream, true));
  if (ad.clicks > 0)
    r.DrawText("Clicks: " + std::to_string(ad.clicks), {360, kCard.y + 720}, Style(22, kBrown));

  if (ad.rewarded) {
    // The share watched, held at 1, with a watch time of zero giving a full bar instead of a
    // division by zero. After 6 of 30 seconds it is 0.2, and the fill is 492 * 0.2 = 98.4 units
    // wide.
    double progress = ad.watchTime > 0 ? std::fmin(1.0, ad.elapsed / ad.watchTime) : 1.0;
    // The network's word on the reward outranks the clock, so the bar agrees with the "Reward
    // earned" label.
    if (ad.rewardEarned) progress = 1.0;
    r.DrawRect(kRewardBar, kBrown);
    r.DrawRect({kRewardBar.x + 4, kRewardBar.y + 4, static_cast<float>((kRewardBar.w - 8) * progress),
                kRewardBar.h - 8},
               kCream);
    std::string label = ad.rewardEarned ? "Reward earned"
                                        : "Reward in " + std::to_string(CeilSeconds(ad.WatchRemaining())) + " s";
    r.DrawText(label, {360, kRewardBar.y - 26}, Style(28, kCream, true));
    if (!ad.rewardEarned && ad.CanClose())
      r.DrawText("Closing now gives no reward", {360, kRewardBar.y + 66}, Style(22, kDim));
  } else {
    r.DrawText(ad.CanClose() ? "Close the ad to go back to the game" : "The ad can be closed in a moment",
               {360, 1030}, Style(24, kDim));
  }
}

void AdOverlay::DrawBanner(Renderer& r, const BannerState& banner) {
  const RectF rect = BannerRect(banner);
  // Text grows with the banner: at 100 units k is 1, while a banner of 90 dp is 180 units high, so
  // k is 1.8 and the title's size 54.
  const float k = rect.h / 100.f;  // the banner picture is drawn for a 100-unit height
  r.DrawSprite("ad_banner", Centre(rect), {rect.w, rect.h}, 0, {1, 1, 1, 1});
  // Text places are fractions of a 640-unit wide picture, so they stay on its artwork at other
  // widths.
  const float textX = rect.x + rect.w * (100.f / 640.f);
  r.DrawText("Aqueduct", {textX, rect.y + rect.h * 0.36f}, Style(30 * k, kBrown, true, TextAlign::Left));
  r.DrawText("Test ad - banner", {textX, rect.y + rect.h * 0.7f}, Style(20 * k, kBrown, false, TextAlign::Left));
  r.DrawText("Open", {rect.x + rect.w * (571.f / 640.f), rect.y + rect.h / 2}, Style(24 * k, kCream, true));
}

// Uses the same card and button as the full-screen ad; here the button leads back to the game, and
// BannerPageCloseRect is its hit area.
void AdOverlay::DrawBannerPage(Renderer& r, const BannerState& banner) {
  r.DrawRect({0, 0, Engine::kCanvasWidth, Engine::kCanvasHeight}, kNight);
  DrawTestBadge(r, {28, 52, 140, 48}, 26);
  r.DrawText("Banner page", {188, 66}, Style(30, kCream, true, TextAlign::Left));
  r.DrawText(banner.adUnitId, {188, 100}, Style(20, kDim, false, TextAlign::Left));
  r.DrawSprite("ad_card", Centre(kCard), {kCard.w, kCard.h}, 0, {1, 1, 1, 1});
  r.DrawText("Aqueduct", {360, kCard.y + 500}, Style(54, kBrown, true));
  r.DrawText("The page a tapped test banner opens", {360, kCard.y + 556}, Style(24, kBrown));
  r.DrawText("Back to the game", Centre(CardButton()), Style(25, kCream, true));
}

// The network is kept as a plain pointer by the overlay and the close button, so it must outlive
// both.
GameObject* AdOverlay::Create(Engine& engine, SimulatedAdNetwork* network) {
  GameObject* o = engine.CreateObject("AdOverlay");
  o->AddBehaviour<Canvas>()->sortingOrder = kSortingOrder;
  o->AddBehaviour<AdOverlay>(network);
  engine.DontDestroyOnLoad(o);
  return o;
}
