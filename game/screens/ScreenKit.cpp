/*
 * Builds the objects of the menu screens from small parts: Group makes and places a bare object,
 * Label and Picture put one behaviour on it, and the buttons and switches combine these with a
 * press behaviour. Objects are created through the current Engine. Shared colours come from
 * Palette, whose first use may load the settings file and throw if it is wrong. The pointers
 * returned let a screen add listeners or change details after building.
 */
#include "game/screens/ScreenKit.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "game/screens/CameraScene.h"
#include "game/screens/ScreensConfig.h"
#include "game/screens/StandaloneButtons.h"

namespace ScreenKit {

namespace {
constexpr int kBackdropLayer = -20;
constexpr float kGlyphShare = 0.5f;  // a glyph's size against its button's height

Image* AddImage(GameObject* o, const std::string& sprite, Vec2 size, Color tint) {
  auto* image = o->AddBehaviour<Image>(sprite, size, tint);
  return image;
}

// The toggle of a switch whose object shows `on` or `off`.
Toggle* Switching(GameObject* o, GameObject* on, GameObject* off) {
  auto* t = o->AddBehaviour<Toggle>();
  t->SetColors(ButtonColors());
  t->graphic = on;
  t->offGraphic = off;
  // The value stays the same; setting it again once both graphics are assigned lets the toggle
  // show the matching one from the start, without calling listeners.
  t->SetIsOnWithoutNotify(t->isOn());
  return t;
}
}  // namespace

const ScreensConfig& Palette() { return ScreensConfig::Current(); }

GameObject* PlainCamera() {
  GameObject* cam = Engine::Current().CreateObject("Main Camera");
  // A fixed colour, so a bare camera needs no settings; SceneCamera and the loading screen replace
  // it with the palette's sky.
  cam->AddBehaviour<::Camera>()->background = Color::Hex(0x10243a);
  return cam;
}

GameObject* SceneCamera() {
  GameObject* cam = PlainCamera();
  cam->GetBehaviour<::Camera>()->background = Palette().sky;
  cam->AddBehaviour<CameraScene>();
  return cam;
}

GameObject* Backdrop() {
  GameObject* o = Engine::Current().CreateObject("Background");
  o->AddBehaviour<SpriteRenderer>("background", Vec2{7.2f, 12.8f})->sortingOrder = kBackdropLayer;
  o->SetLocalPosition({0, 0, 10});
  return o;
}

GameObject* UiCanvas(int sortingOrder) {
  GameObject* o = Engine::Current().CreateObject("Canvas");
  o->AddBehaviour<::Canvas>()->sortingOrder = sortingOrder;
  return o;
}

GameObject* Group(GameObject* parent, const std::string& name, Vec2 pos) {
  GameObject* o = Engine::Current().CreateObject(name, parent);
  o->SetLocalPosition({pos.x, pos.y, 0});
  return o;
}

GameObject* Label(GameObject* parent, const std::string& name, const std::string& text, float size, Color color,
                  bool bold, Vec2 pos, TextAlign align) {
  GameObject* o = Group(parent, name, pos);
  o->AddBehaviour<Text>(text, size, color, bold, align);
  return o;
}

GameObject* Picture(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 size, Vec2 pos,
                    Color tint) {
  GameObject* o = Group(parent, name, pos);
  // Pictures take no presses, so an icon lying on a button leaves them to the button's own image.
  AddImage(o, sprite, size, tint)->raycastTarget = false;
  return o;
}

ColorBlock ButtonColors() {
  const ScreensConfig& p = Palette();
  ColorBlock c;
  c.normalColor = {1, 1, 1, 1};
  // The same white as at rest: hovering shows through the lighten and scale values only.
  c.highlightedColor = {1, 1, 1, 1};
  c.highlightedLighten = p.hoverLighten;
  c.highlightedScale = p.hoverScale;
  // One shade for all three channels darkens evenly: 0.8, say, gives {0.8, 0.8, 0.8, 1}.
  c.pressedColor = {p.pressShade, p.pressShade, p.pressShade, 1};
  c.pressedScale = p.pressScale;
  c.disabledColor = {0.75f, 0.75f, 0.75f, 0.55f};
  c.fadeDuration = 0.08f;
  return c;
}

Button* PillButton(GameObject* parent, const std::string& name, const std::string& caption,
                   const std::string& icon, Color tint, Vec2 pos, Vec2 size) {
  GameObject* o = Group(parent, name, pos);
  AddImage(o, "button", size, tint);
  auto* b = o->AddBehaviour<Button>();
  b->SetColors(ButtonColors());
  const float glyph = size.y * kGlyphShare;
  float textX = 0;
  if (!icon.empty()) {
    // At the default size of 440 by 120 the glyph is 60 square and sits at x = -220 + 74.4 =
    // -145.6, and the caption moves right by 26.4 to make room. An empty icon name leaves the
    // caption centred.
    Picture(o, "Icon", icon, {glyph, glyph}, {-size.x / 2 + size.y * 0.62f, 4});
    textX = size.y * 0.22f;
  }
  Label(o, "Text", caption, size.y * 0.36f, Palette().text, true, {textX, 4});
  return b;
}

Button* RoundButton(GameObject* parent, const std::string& name, const std::string& icon, Color tint, Vec2 pos,
                    float diameter) {
  GameObject* o = Group(parent, name, pos);
  AddImage(o, "button_round", {diameter, diameter}, tint);
  auto* b = o->AddBehaviour<Button>();
  b->SetColors(ButtonColors());
  const float glyph = diameter * kGlyphShare;
  Picture(o, "Icon", icon, {glyph, glyph}, {0, diameter * 0.03f});
  return b;
}

Toggle* RoundToggle(GameObject* parent, const std::string& name, const std::string& iconOn,
                    const std::string& iconOff, Color tint, Vec2 pos, float diameter) {
  GameObject* o = Group(parent, name, pos);
  AddImage(o, "button_round", {diameter, diameter}, tint);
  const float glyph = diameter * kGlyphShare;
  // C++ does not fix the order in which the arguments of a call are evaluated, so either picture
  // may become the first child. Find them by name, not by index.
  return Switching(o, Picture(o, "On", iconOn, {glyph, glyph}, {0, diameter * 0.03f}),
                   Picture(o, "Off", iconOff, {glyph, glyph}, {0, diameter * 0.03f}));
}

Toggle* SlideSwitch(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
  GameObject* o = Group(parent, name, pos);
  // A thumb is bigger than the switch: the press area reaches around it.
  const Vec2 area{size.x + 42, std::max(size.y + 28, 96.f)};
  // This transparent image is what presses land on, since both pictures ignore them. The default
  // 128 by 72 switch gets an area of 170 by 100; one lower than 68 still gets a height of 96.
  o->AddBehaviour<Image>("", area, Color{0, 0, 0, 0});
  return Switching(o, Picture(o, "On", "switch_on", size, {0, 0}), Picture(o, "Off", "switch_off", size, {0, 0}));
}

Button* BackButton(GameObject* parent, Vec2 pos, float diameter) {
  Button* b = RoundButton(parent, "BackButton", "icon_back", Palette().play, pos, diameter);
  auto* bind = b->gameObject().AddBehaviour<StandaloneButtons>();
  b->onClick.AddListener([bind] { bind->OnClickBackButton(); });
  return b;
}

Button* HomeButton(GameObject* parent, Vec2 pos, float diameter) {
  Button* b = RoundButton(parent, "HomeButton", "icon_home", Palette().home, pos, diameter);
  auto* bind = b->gameObject().AddBehaviour<StandaloneButtons>();
  b->onClick.AddListener([bind] { bind->OnClickHomeButton(); });
  return b;
}

}  // namespace ScreenKit
