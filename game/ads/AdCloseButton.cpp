/*
 * Puts the network's close rule on screen and behind a control. Drawing, dumping and the control
 * each ask the network for the ad that is up at that moment and keep no copy of it, so picture and
 * control follow one rule.
 */
#include "game/ads/AdCloseButton.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "game/ads/AdOverlay.h"
#include "platform/ads/SimulatedAdNetwork.h"

namespace {
const Color kCream = Color::Hex(0xFFF4E0);
const Color kBrown = Color::Hex(0x7A3B22);
const Color kClose = Color::Hex(0xBE3939);
const Color kRim = Color::Hex(0xFFF4E0, 0.85f);

// Whole seconds left, as a countdown shows them: 2.01 s is "3".
int CeilSeconds(double seconds) { return seconds <= 0 ? 0 : static_cast<int>(std::ceil(seconds - 1e-6)); }

// With no ad up the answer is false, and the empty optional is not read.
bool CanClose(const SimulatedAdNetwork& network) {
  auto ad = network.Presentation();
  return ad && ad->CanClose();
}
}  // namespace

RectF AdCloseButton::ScreenRect() const { return AdOverlay::CloseButtonRect(); }

void AdCloseButton::Draw(Renderer& r) {
  auto ad = m_network->Presentation();
  if (!ad) return;
  const RectF rect = ScreenRect();
  const Vec2 centre{rect.x + rect.w / 2, rect.y + rect.h / 2};
  // A light rim keeps the button apart from the night of the ad at its size.
  r.DrawSprite("button_round", centre, {rect.w, rect.h}, 0, kRim);
  // Eight units off each side length leave a rim of four all round: a 96-unit button gets an
  // 88-unit face.
  const Vec2 face{rect.w - 8, rect.h - 8};
  TextStyle count;
  count.size = 44;
  count.color = kCream;
  count.bold = true;
  count.align = TextAlign::Center;
  if (ad->CanClose()) {
    r.DrawSprite("button_round", centre, face, 0, kClose);
    r.DrawSprite("icon_close", {centre.x, centre.y - 3}, {face.x * 0.7f, face.y * 0.7f}, 0, {1, 1, 1, 1});
  } else {
    r.DrawSprite("button_round", centre, face, 0, kBrown);
    r.DrawText(std::to_string(CeilSeconds(ad->CloseCountdown())), {centre.x, centre.y - 3}, count);
  }
}

void AdCloseButton::DumpFields(nlohmann::json& out) const { out["canClose"] = CanClose(*m_network); }

void AdCloseControl::Update() {
  // Set before the base class updates, so that Selectable works with this frame's answer.
  SetInteractable(CanClose(*m_network));
  Selectable::Update();
}

void AdCloseControl::Activate() { m_network->CloseShownAd(); }
