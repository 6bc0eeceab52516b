#pragma once
// The building blocks the screens around the board share, so every screen
// wears the same art and type: the camera, the backdrop, the canvas, labels,
// pictures, the pill and round buttons and the round switches.
// Positions are canvas units from the canvas centre, y up.
#include <string>

#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/Selectable.h"

class Button;
class GameObject;
class Toggle;
struct ScreensConfig;

namespace ScreenKit {

const ScreensConfig& Palette();

// The camera alone, "Main Camera" (a scene without slides: the loading screen).
GameObject* PlainCamera();
// The scene's camera with its scene-change controller.
GameObject* SceneCamera();
// The night sky over the aqueduct, in the world, so it slides with the camera.
GameObject* Backdrop();
// The scene's UI root, named "Canvas".
GameObject* UiCanvas(int sortingOrder = 0);
// An empty UI object (a group of controls that slides as one).
GameObject* Group(GameObject* parent, const std::string& name, Vec2 pos = {});

GameObject* Label(GameObject* parent, const std::string& name, const std::string& text, float size, Color color,
                  bool bold, Vec2 pos, TextAlign align = TextAlign::Center);
GameObject* Picture(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 size, Vec2 pos,
                    Color tint = {1, 1, 1, 1});

// Colours of a tinted button: full colour at rest, lighter and a little
// larger when hovered, darker and a little smaller when held, faded when
// switched off (the palette's "buttons").
ColorBlock ButtonColors();

// A wide button (button.svg) with an icon at its left and a caption.
Button* PillButton(GameObject* parent, const std::string& name, const std::string& caption,
                   const std::string& icon, Color tint, Vec2 pos, Vec2 size = {440, 120});
// A round button (button_round.svg) with a white glyph.
Button* RoundButton(GameObject* parent, const std::string& name, const std::string& icon, Color tint, Vec2 pos,
                    float diameter = 120);
// A round on/off switch showing `iconOn` or `iconOff`.
Toggle* RoundToggle(GameObject* parent, const std::string& name, const std::string& iconOn,
                    const std::string& iconOff, Color tint, Vec2 pos, float diameter = 120);

// A sliding on/off switch (switch_on.svg / switch_off.svg) of `size`, pressed
// anywhere a fingertip around it.
Toggle* SlideSwitch(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size = {128, 72});

// The corner button that goes one step back (bound to StandaloneButtons).
Button* BackButton(GameObject* parent, Vec2 pos, float diameter = 96);
Button* HomeButton(GameObject* parent, Vec2 pos, float diameter = 96);

}  // namespace ScreenKit
