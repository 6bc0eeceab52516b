#pragma once
// The board's templates ("Pipe", "LinkParticle", "Fireworks", "HintGlow", "HintLock") and the draw
// layers of the game screen, back to front.
#include "engine/Math.h"

class GameObject;
class TemplateRegistry;

namespace BoardTemplates {

enum Layer { kBackdrop = -20, kPlate = -10, kTiles = 0, kWaterOverlay = 1, kLinks = 2, kSpray = 3, kMarkers = 4,
             kFireworks = 5 };

void Register(TemplateRegistry& templates);
// A world sprite of `size` world units on draw layer `layer`.
GameObject* Sprite(const char* name, const char* sprite, Vec2 size, int layer, GameObject* parent = nullptr);

}  // namespace BoardTemplates
