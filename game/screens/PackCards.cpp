/*
 * Lays out the pack cards, either straight on the canvas or inside a scroll view, depending on
 * whether the column's foot stays above the banner strip. Both branches build cards through the
 * same Card helper and differ in the parent and the starting height. The caller learns which one
 * was taken from the returned pointer.
 */
#include "game/screens/PackCards.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "game/ads/BannerStrip.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/ScreensConfig.h"
#include "game/screens/TweenComer.h"
#include "game/screens/WorldSelection.h"

using namespace ScreenKit;

namespace {
constexpr float kTop = PackCards::kFirstY + PackCards::kHeight / 2;  // the first card's top edge
// A scrolling list's top edge: under the top bar, where the level grid's view begins too.
constexpr float kViewTop = 468;

void Card(GameObject* parent, WorldSelection* controller, const PackInfo& pack, float y) {
  const ScreensConfig& c = Palette();
  GameObject* card = Group(parent, pack.key, {0, y});
  card->AddBehaviour<TweenRightComer>();
  card->AddBehaviour<Image>("pack_card", Vec2{640, PackCards::kHeight}, c.PackColor(pack));
  auto* button = card->AddBehaviour<Button>();
  button->SetColors(ButtonColors());
  // The listener holds the pack by reference and the controller by pointer, so the pack table and
  // the controller must outlive the cards.
  button->onClick.AddListener([controller, &pack] { controller->Go(pack); });
  Label(card, "Title", pack.title, 54, c.text, true, {-262, 28}, TextAlign::Left);
  Label(card, "Count", "", 34, {c.text.r, c.text.g, c.text.b, 0.9f}, true, {-262, -30}, TextAlign::Left);
  GameObject* bar = Group(card, "Bar", {62, -30});
  Picture(bar, "Frame", "loading_frame", {170, 22}, {0, 0});
  Picture(bar, "Fill", "loading_fill", {170, 22}, {0, 0})->GetBehaviour<Image>()->fillAmount = 0;
  Picture(card, "Icon", "icon_play", {64, 64}, {228, 8});
}
}  // namespace

namespace PackCards {

ScrollView* Build(GameObject* canvas, WorldSelection* controller, std::span<const PackInfo> packs) {
  // Three cards take 200 + 2 * 232 = 664 units. The empty case is split off because size() - 1 is
  // unsigned and would wrap to a huge number.
  const float listHeight = packs.empty() ? 0 : kHeight + kPitch * static_cast<float>(packs.size() - 1);
  // Compares the last card's bottom edge with the strip's top: three cards from 445 down end at
  // -219.
  if (kTop - listHeight >= BannerStrip::kTopUi) {
    float y = kFirstY;
    for (const PackInfo& pack : packs) {
      Card(canvas, controller, pack, y);
      y -= kPitch;
    }
    return nullptr;
  }
  // The content's origin is its top edge, at the view's top when scrolled to the start.
  const Vec2 viewport{Engine::kCanvasWidth, kViewTop - BannerStrip::kTopUi};
  // A group is placed by its centre, so the view sits halfway between its top and bottom edges.
  GameObject* view = Group(canvas, "Packs", {0, (kViewTop + BannerStrip::kTopUi) / 2});
  // Catches drags and the wheel between the cards; draws nothing.
  view->AddBehaviour<Image>("", viewport, Color{0, 0, 0, 0});
  GameObject* port = Group(view, "Viewport");
  port->AddBehaviour<RectMask>()->size = viewport;
  GameObject* content = Group(port, "Content");
  auto* scroll = view->AddBehaviour<ScrollView>();
  scroll->viewport = port;
  scroll->content = content;
  scroll->viewportSize = viewport;
  // The gap above the first card, 468 - 445 = 23, is repeated below the last one.
  const float margin = kViewTop - kTop;
  scroll->contentHeight = margin + listHeight + margin;
  // The first centre lies 23 + 100 = 123 below the content's top, which is 468 - 123 = 345 on the
  // canvas, the same as kFirstY.
  float y = -margin - kHeight / 2;
  for (const PackInfo& pack : packs) {
    Card(content, controller, pack, y);
    y -= kPitch;
  }
  return scroll;
}

}  // namespace PackCards
