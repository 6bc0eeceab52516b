/*
 * Dresses one marker at Start from the chosen pack: level data and number first, then a tint
 * worked out from the pack's best passed level.
 */
#include "game/screens/LevelBtn.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "game/levels/Intent.h"

namespace {
constexpr float kPassedShade = 0.9f;
constexpr float kLockedAlpha = 0.2f;
}  // namespace

void LevelBtn::Start() {
  if (!Intent::world) return;
  l = Intent::world->Get(count);
  if (GameObject* label = gameObject().FindChild("level_nbr"))
    if (auto* text = label->GetBehaviour<Text>()) text->text = std::to_string(count);
  const int b = Intent::world->bestPassed();
  // With a best of 4, level 5 leaves here untouched, 1 to 4 turn grey and 6 onwards fade.
  if (b + 1 == count) return;
  auto* sprite = gameObject().GetBehaviour<SpriteRenderer>();
  if (!sprite) return;
  if (count <= b)
    sprite->color = {kPassedShade, kPassedShade, kPassedShade, sprite->color.a};
  else
    sprite->color.a = kLockedAlpha;
}
