/*
 * Builds the board's spawnable objects. Register ties each template name to a builder, and a
 * builder creates its object under the given parent, sets it up and returns it. Sprite is the
 * shared helper for objects that are a single image, used here and by the code that builds the
 * board. What covers what is set by the Layer value each object is given.
 */
#include "game/board/BoardTemplates.h"

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Motion.h"
#include "engine/ParticleEmitter.h"
#include "engine/Registry.h"
#include "engine/SpriteRenderer.h"
#include "game/board/Pipe.h"
#include "game/board/WaterPattern.h"

namespace {
using namespace BoardTemplates;

// A tile carries the water overlays of both shapes, each with its own stripes, and both start
// inactive. Pipe goes on last, when the sprite, the collider and the overlays are already in
// place.
GameObject* BuildPipe(GameObject* parent) {
  Engine& e = Engine::Current();
  GameObject* o = e.CreateObject("Pipe", parent);
  o->AddBehaviour<SpriteRenderer>("tile_line", Vec2{1.2f, 1.2f})->sortingOrder = kTiles;
  o->AddBehaviour<Collider>(Vec2{1.2f, 1.2f});
  // The names are put together from the shape: "line" gives the child "linew2" with the sprite
  // "water_line" and the stripes "water_line_stripes". Renaming a sprite means keeping to this
  // pattern.
  for (const char* shape : {"line", "angle"}) {
    const std::string name = shape;
    GameObject* water = Sprite((name + "w2").c_str(), ("water_" + name).c_str(), {1.2f, 1.2f}, kWaterOverlay, o);
    // Over the water, drawn after it: the stripes of the patterned water.
    GameObject* stripes = Sprite("stripes", "", {1.2f, 1.2f}, kWaterOverlay, water);
    stripes->AddBehaviour<WaterPattern>()->stripes = "water_" + name + "_stripes";
    water->SetActive(false);
  }
  o->AddBehaviour<Pipe>();
  return o;
}

GameObject* BuildLinkParticle(GameObject* parent) {
  GameObject* o = Engine::Current().CreateObject("LinkParticle", parent);
  auto* p = o->AddBehaviour<ParticleEmitter>();
  p->sprite = "particle_spark";
  p->sortingOrder = kLinks;
  p->startColor = Color::Hex(0xbff4ff);
  p->endColor = {1, 1, 1, 0};
  // No steady stream, just one burst of seven sparks.
  p->rate = 0;
  p->burst = 7;
  p->lifetime = 0.45f;
  p->speedMin = 0.4f;
  p->speedMax = 1.1f;
  p->spread = 180;
  p->startSize = 0.34f;
  p->endSize = 0.08f;
  p->spin = 180;
  // The effect starts by itself and removes its object when done, so the code that spawns it need
  // not clean up.
  p->playOnAwake = true;
  p->destroyWhenDone = true;
  return o;
}

// A hint's mark over its tile: a warm ring round the cell (Pipe::Glow fades it).
GameObject* BuildHintGlow(GameObject* parent) {
  GameObject* o = Sprite("HintGlow", "hint_glow", {1.5f, 1.5f}, kLinks, parent);
  // Invisible at first: only the alpha is zeroed, so the sprite's colour is ready for the fade.
  o->GetBehaviour<SpriteRenderer>()->color.a = 0;
  return o;
}

// A hinted tile's lock, small at its corner (Pipe::SetHintLocked places it).
GameObject* BuildHintLock(GameObject* parent) {
  return Sprite("HintLock", "lock_badge", {0.42f, 0.42f}, kMarkers, parent);
}

GameObject* BuildFireworks(GameObject* parent) {
  Engine& e = Engine::Current();
  GameObject* o = e.CreateObject("Fireworks", parent);
  static const Color kColours[] = {Color::Hex(0xffd166), Color::Hex(0xef476f), Color::Hex(0x06d6a0),
                                   Color::Hex(0x4cc9f0), Color::Hex(0xf72585)};
  auto* p = o->AddBehaviour<ParticleEmitter>();
  p->sprite = "particle_star";
  p->sortingOrder = kFireworks;
  // The bounds must follow the number of entries in kColours, five now; change them together.
  p->startColor = kColours[e.EffectsRand().Range(0, 5)];
  p->endColor = {1, 1, 1, 0};
  p->rate = 0;
  p->burst = 48;
  // The limit lies above the burst of 48, so no star of it is cut off.
  p->maxParticles = 64;
  p->lifetime = 1.3f;
  p->speedMin = 1.5f;
  p->speedMax = 3.4f;
  p->spread = 180;
  p->gravity = {0, -2.2f};
  p->startSize = 0.32f;
  p->endSize = 0.1f;
  p->spin = Motion::Reduced() ? 0 : 240;  // the stars still burst and fall, without turning
  p->symmetry = 5;                        // five points
  p->sizeStep = 0.08f;                    // 0.32 to 0.1: 16 sizes, each drawn by every star passing it
  p->playOnAwake = true;
  p->destroyWhenDone = true;
  return o;
}
}  // namespace

namespace BoardTemplates {

// Templates go by these strings, so a name changed here must change wherever it is asked for.
void Register(TemplateRegistry& templates) {
  templates.Add("Pipe", BuildPipe);
  templates.Add("LinkParticle", BuildLinkParticle);
  templates.Add("Fireworks", BuildFireworks);
  templates.Add("HintGlow", BuildHintGlow);
  templates.Add("HintLock", BuildHintLock);
}

// The object is left at its default position; callers that want it elsewhere place the returned
// object, as the source and the drain are.
GameObject* Sprite(const char* name, const char* sprite, Vec2 size, int layer, GameObject* parent) {
  GameObject* o = Engine::Current().CreateObject(name, parent);
  auto* sr = o->AddBehaviour<SpriteRenderer>(sprite, size);
  sr->sortingOrder = layer;
  return o;
}

}  // namespace BoardTemplates
