#include "game/board/Pipe.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "game/board/Party.h"
#include "game/screens/MusicManager.h"

namespace {
// Live tiles in creation order: the scene's enumeration order for look-ups.
std::vector<Pipe*>& Tiles() {
  static std::vector<Pipe*> tiles;
  return tiles;
}

// Shortest signed difference on the circle, in (-180, 180].
float CircleDiff(float a, float b) {
  float d = std::fmod(a - b, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d <= -180.f) d += 360.f;
  return d;
}
bool Near(float a, float target) { return std::fabs(CircleDiff(a, target)) < 1.f; }

[[noreturn]] void InvalidKind() { throw std::logic_error("Invalid kind"); }
}  // namespace

// ------------------------------------------------------------ geometry

Vec3 Pipe::DiscreteToContinuous(int x, int y) { return {GetContinuousX(x), GetContinuousY(y), 0}; }

float Pipe::GetContinuousX(float _dx) {
  float v = _dx * kCellPitch;
  v = v + -3.6f;
  return v + 0.6f;
}

float Pipe::GetContinuousY(float _dy) {
  float v = _dy * kCellPitch;
  v = v + -4.8f;
  return v + 0.6f;
}

Pipe* Pipe::GetByDiscreteCoordinate(int x, int y) {
  for (Pipe* p : Tiles())
    if (p->dx == x && p->dy == y && !p->gameObject().DestroyPending()) return p;
  return nullptr;
}

Pipe* Pipe::Create(Kind kind, int _dx, int _dy) {
  Engine& e = Engine::Current();
  GameObject* o = e.Instantiate("Pipe", {0, 0, 0});
  Pipe* p = o->GetBehaviour<Pipe>();
  p->dx = _dx;
  p->dy = _dy;
  p->kind = kind;
  p->angle = 90.f * static_cast<float>(e.Rand().Range(0, 4));
  o->SetParent(e.Find("Board"), true);
  p->Refresh();
  return p;
}

void Pipe::Refresh() {
  board = gameObject().Parent();
  party = Engine::Current().FindObjectOfType<Party>();
  gameObject().SetLocalPosition(DiscreteToContinuous(dx, dy));
  if (auto* sr = gameObject().GetBehaviour<SpriteRenderer>())
    sr->SetSprite(kind == Kind::ANGLE ? spr_angle : kind == Kind::LINE ? spr_line : std::string());
  GameObject* line = gameObject().FindChild("linew2");
  GameObject* bend = gameObject().FindChild("anglew2");
  if (kind == Kind::LINE) {
    waterIn = line;
    if (bend) bend->SetActive(false);
  } else if (kind == Kind::ANGLE) {
    waterIn = bend;
    if (line) line->SetActive(false);
  }
}

// ------------------------------------------------------------ open sides

bool Pipe::IsLeftLinkable() const {
  if (kind == Kind::LINE) return std::fmod(angle, 180.f) == 0.f;
  if (kind == Kind::ANGLE) return Near(angle, 0.f) || Near(angle, 270.f);
  InvalidKind();
}
bool Pipe::IsRightLinkable() const {
  if (kind == Kind::LINE) return IsLeftLinkable();
  if (kind == Kind::ANGLE) return !IsLeftLinkable();
  InvalidKind();
}
bool Pipe::IsDownLinkable() const {
  if (kind == Kind::LINE) return !IsLeftLinkable();
  if (kind == Kind::ANGLE) return Near(angle, 0.f) || Near(angle, 90.f);
  InvalidKind();
}
bool Pipe::IsUpLinkable() const {
  if (kind == Kind::LINE) return IsDownLinkable();
  if (kind == Kind::ANGLE) return !IsDownLinkable();
  InvalidKind();
}

Pipe* Pipe::Neighbor(int x, int y) const { return GetByDiscreteCoordinate(dx + x, dy + y); }

bool Pipe::IsLeftNeighborLinkable() const {
  Pipe* n = Neighbor(-1, 0);
  return n && n->IsRightLinkable();
}
bool Pipe::IsRightNeighborLinkable() const {
  Pipe* n = Neighbor(1, 0);
  return n && n->IsLeftLinkable();
}
bool Pipe::IsUpNeighborLinkable() const {
  Pipe* n = Neighbor(0, 1);
  return n && n->IsDownLinkable();
}
bool Pipe::IsDownNeighborLinkable() const {
  Pipe* n = Neighbor(0, -1);
  return n && n->IsUpLinkable();
}

bool Pipe::IsUpLinked() const { return IsUpLinkable() && (first || IsUpNeighborLinkable()); }
bool Pipe::IsDownLinked() const { return IsDownLinkable() && (last || IsDownNeighborLinkable()); }
bool Pipe::IsLeftLinked() const { return IsLeftLinkable() && IsLeftNeighborLinkable(); }
bool Pipe::IsRightLinked() const { return IsRightLinkable() && IsRightNeighborLinkable(); }

bool Pipe::IsLinkedWith(const Pipe* other) const {
  if (!other) return false;
  return (IsDownLinkable() && other->IsUpLinkable()) || (IsUpLinkable() && other->IsDownLinkable()) ||
         (IsLeftLinkable() && other->IsRightLinkable()) || (IsRightLinkable() && other->IsLeftLinkable());
}

Pipe* Pipe::Next(const Pipe* previous) const {
  if (IsLeftLinkable() && IsLeftNeighborLinkable()) {
    Pipe* n = Neighbor(-1, 0);
    if (n != previous) return n;
  }
  if (IsRightLinkable() && IsRightNeighborLinkable()) {
    Pipe* n = Neighbor(1, 0);
    if (n != previous) return n;
  }
  // Above the source and below the drain there is no tile: the missing
  // neighbour equals a missing `previous`, and the test fails.
  if (IsUpLinked()) {
    Pipe* n = Neighbor(0, 1);
    if (n != previous) return n;
  }
  if (IsDownLinked()) {
    Pipe* n = Neighbor(0, -1);
    if (n != previous) return n;
  }
  return nullptr;
}

Pipe::Position Pipe::OutputDirection() const {
  if (kind == Kind::LINE) {
    if (IsUpLinked()) return Position::DOWN;
    if (IsDownLinked()) return Position::UP;
    if (IsLeftLinkable() && IsLeftNeighborLinkable()) return Position::RIGHT;
    if (IsRightLinkable() && IsRightNeighborLinkable()) return Position::LEFT;
    return Position::ERROR;
  }
  if (kind == Kind::ANGLE) {
    if (IsUpLinked() || IsDownLinked()) return IsLeftLinkable() ? Position::LEFT : Position::RIGHT;
    if ((IsLeftLinkable() && IsLeftNeighborLinkable()) || (IsRightLinkable() && IsRightNeighborLinkable()))
      return IsUpLinkable() ? Position::UP : Position::DOWN;
    return Position::ERROR;
  }
  return Position::ERROR;
}

Pipe::Position Pipe::RelativePosition(const Pipe* other) const {
  if (!other) return Position::UP;
  if (other->dx < dx) return Position::LEFT;
  if (other->dx > dx) return Position::RIGHT;
  return other->dy < dy ? Position::DOWN : Position::UP;
}

void Pipe::HideWater() {
  if (waterIn) waterIn->SetActive(false);
}
void Pipe::ShowWater() {
  if (waterIn) waterIn->SetActive(true);
}
bool Pipe::WaterShown() const { return waterIn && waterIn->ActiveSelf(); }

std::string Pipe::ToString() const {
  std::string s = "[";
  s += std::to_string(dx);
  s += ',';
  s += std::to_string(dy);
  s += ']';
  return s;
}

// ------------------------------------------------------------ lifecycle

void Pipe::Awake() {
  Tiles().push_back(this);
  Refresh();
}

void Pipe::OnDestroy() { std::erase(Tiles(), this); }

void Pipe::Start() {
  Engine::Current().Tweens().Start(&gameObject(), Key("RotatePipe"), 0.f, angle, kStartTurnSeconds, Ease::CubicInOut,
                                   [this](float v, float) { Rotate(v); });
}

void Pipe::Rotate(float value) { gameObject().ResetAndRotate(value); }

std::string Pipe::Key(const char* prefix) const {
  std::string key = prefix;
  key += std::to_string(gameObject().GetInstanceID());
  return key;
}

void Pipe::DumpFields(nlohmann::json& out) const {
  out["dx"] = dx;
  out["dy"] = dy;
  out["kind"] = kind == Kind::LINE ? "LINE" : kind == Kind::ANGLE ? "ANGLE" : "INVALID";
  out["angle"] = angle;
  out["first"] = first;
  out["last"] = last;
  out["water"] = WaterShown();
}

// ------------------------------------------------------------ turning

Vec2 Pipe::PointerWorld() const {
  Engine& e = Engine::Current();
  return e.ScreenToWorld(e.Pointer().position).xy();
}

bool Pipe::HasDraggedFew() const { return Vec2::Distance(PointerWorld(), startDragging) < kTapDistance; }

void Pipe::OnPointerDown() {
  startDragging = PointerWorld();
  dragging = true;
  if (party) party->StopFlowing();
}

void Pipe::Update() {
  if (!dragging || HasDraggedFew()) return;
  Vec2 to = PointerWorld() - gameObject().Position().xy();
  float len = to.Length();
  if (len <= 0.f) return;
  Vec2 d = to * (1.f / len);
  if (!angleWithFingerWhenStartDragging) {
    Vec2 up = gameObject().Up();
    angleWithFingerWhenStartDragging = Rad2Deg(std::atan2(up.x * d.y - up.y * d.x, up.x * d.x + up.y * d.y));
  }
  float theta = Rad2Deg(std::atan2(d.y, d.x)) - *angleWithFingerWhenStartDragging;
  gameObject().SetUp({std::cos(Deg2Rad(theta)), std::sin(Deg2Rad(theta))});
}

void Pipe::OnPointerUp() {
  if (party && party->over) return;
  if (HasDraggedFew())
    TurnCounterClock();
  else
    MatchClosestAngle();
  dragging = false;
  angleWithFingerWhenStartDragging.reset();
}

void Pipe::TurnCounterClock() {
  angle = angle + 90.f;
  while (angle > 360.f) angle -= 360.f;
  MoveToAngle(angle);
}

void Pipe::MatchClosestAngle() {
  float z = gameObject().RotationZ();
  Log::Info("tile " + ToString() + " released at z rotation " + std::to_string(z));
  // Halves go to the even quarter (45 -> 0, 135 -> 180).
  std::fesetround(FE_TONEAREST);
  angle = 90.f * std::nearbyint(z / 90.f);
  MoveToAngle(angle);
}

void Pipe::MoveToAngle(float to) {
  Engine& e = Engine::Current();
  GameObject* self = &gameObject();
  e.Tweens().Start(self, Key("RotatePipe"), gameObject().RotationZ(), to, kTurnSeconds, Ease::CubicInOut,
                   [this](float v, float) { Rotate(v); },
                   [this] {
                     CheckLinks();
                     if (party) {
                       party->UpdateWater();
                       party->StartFlowing();
                     }
                   });
  auto scale = [self](float v, float) { self->SetLocalScale({v, v}); };
  std::string down = Key("ScaleDown");
  e.Tweens().Start(self, Key("ScaleUp"), 1.f, kPulseScale, kTurnSeconds / 2, Ease::CubicInOut, scale,
                   [self, down, scale] {
                     Engine::Current().Tweens().Start(self, down, kPulseScale, 1.f, kTurnSeconds / 2,
                                                      Ease::CubicInOut, scale);
                   });
  if (auto* music = e.FindObjectOfType<MusicManager>()) music->PlayOuWheep();
}

void Pipe::Highlight() {
  GameObject* self = &gameObject();
  auto scale = [self](float v, float) { self->SetLocalScale({v, v}); };
  std::string down = Key("aScaleDown");
  Engine::Current().Tweens().Start(self, Key("aScaleUp"), 1.f, kPulseScale, 0.5f, Ease::CubicInOut, scale,
                                   [self, down, scale] {
                                     Engine::Current().Tweens().Start(self, down, kPulseScale, 1.f, 0.5f,
                                                                      Ease::CubicInOut, scale);
                                   });
}

void Pipe::CheckLinks() {
  if (IsLeftLinkable() && IsLeftNeighborLinkable()) LinkParticle(-1, 0);
  if (IsRightLinkable() && IsRightNeighborLinkable()) LinkParticle(1, 0);
  if (IsDownLinked()) LinkParticle(0, -1);
  if (IsUpLinked()) LinkParticle(0, 1);
}

void Pipe::LinkParticle(int v1, int v2) {
  Engine& e = Engine::Current();
  float x = (dx + v1 * 0.5f) * kCellPitch - 3.6f + 0.6f;
  float y = (dy + v2 * 0.5f) * kCellPitch - 4.8f + 0.6f;
  GameObject* o = e.Instantiate("LinkParticle", {x, y, kLinkParticleZ});
  if (v1 == 0) o->SetLocalRotation(90.f);
  o->SetParent(board, false);
  o->SetLocalPosition({x, y, kLinkParticleZ});
}
