/*
 * Runs one pipe tile: where it lies, which sides it opens, how touch turns it and how its water is
 * drawn. Tiles enter a shared list at Awake and leave it at OnDestroy; neighbours and the water's
 * walk are found through that list by cell. A release, click or key writes the new quarter turn to
 * `angle` first, then MoveToAngle animates the picture towards it. Link queries read `angle`, so
 * during a turn they already answer for its end. When the turn's tween completes, the links are
 * marked and the party's water is evaluated again.
 */
#include "game/board/Pipe.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Motion.h"
#include "engine/SpriteRenderer.h"
#include "game/audio/MusicManager.h"
#include "game/board/BoardTemplates.h"
#include "game/board/BoardTools.h"
#include "game/board/Party.h"
#include "game/board/WaterPattern.h"
#include "game/rules/TileRules.h"

namespace {
// Live tiles in creation order: the scene's enumeration order for look-ups.
std::vector<Pipe*>& Tiles() {
  static std::vector<Pipe*> tiles;
  return tiles;
}

TileRules::Shape ShapeOf(Pipe::Kind kind) {
  switch (kind) {
    case Pipe::Kind::LINE: return TileRules::Shape::Line;
    case Pipe::Kind::ANGLE: return TileRules::Shape::Bend;
  }
  return TileRules::Shape::None;
}

// The live tiles as TileRules' walk sees them, each cell looked up once.
class LiveBoard {
 public:
  Pipe* At(int cell) {
    // A separate flag is needed because nullptr is a valid answer: an empty cell is remembered
    // too, not searched again.
    if (!m_known[cell]) {
      // Undoes Pipe::Cell: with 6 columns, cell 14 is column 2, row 2.
      m_tile[cell] = Pipe::GetByDiscreteCoordinate(cell % TileRules::kColumns, cell / TileRules::kColumns);
      m_known[cell] = true;
    }
    return m_tile[cell];
  }
  bool HasTile(int cell) { return At(cell) != nullptr; }
  // This and the two queries below dereference the tile, so they may only be asked of a cell for
  // which HasTile is true.
  int Open(int cell) { return At(cell)->OpenSides(); }
  bool IsSource(int cell) { return At(cell)->first; }
  bool IsDrain(int cell) { return At(cell)->IsLast(); }

 private:
  std::array<Pipe*, TileRules::kCells> m_tile{};
  std::array<bool, TileRules::kCells> m_known{};
};

// -1 stands for no previous tile.
int CellOf(const Pipe* p) { return p ? p->Cell() : -1; }
}  // namespace

// ------------------------------------------------------------ geometry

Vec3 Pipe::DiscreteToContinuous(int x, int y) { return {GetContinuousX(x), GetContinuousY(y), 0}; }

// Board-local x of a column's centre: -3.6 is the plate's left edge and 0.6 half a cell, so column
// 0 lies at -3 and column 5 at 3.
float Pipe::GetContinuousX(float _dx) {
  float v = _dx * kCellPitch;
  v = v + -3.6f;
  return v + 0.6f;
}

// Rows count upwards from the plate's lower edge at -4.8: row 0 lies at -4.2, row 7 at 4.2.
float Pipe::GetContinuousY(float _dy) {
  float v = _dy * kCellPitch;
  v = v + -4.8f;
  return v + 0.6f;
}

// A tile waiting to be destroyed is still listed until OnDestroy, so it is skipped here; otherwise
// it could hide a new tile laid on the same cell.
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
  // Awake's Refresh saw the template's cell and kind. It must run again now that the fields and
  // the parent are set, to place the tile and pick its picture.
  p->Refresh();
  return p;
}

// Derives position, picture and water child from dx, dy and kind, so it has to be called after
// changing any of them. The other kind's water is switched off; the tile's own is left as it was,
// for ShowWater and HideWater to switch.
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

int Pipe::OpenSides() const { return TileRules::OpenSides(ShapeOf(kind), angle); }
bool Pipe::IsLeftLinkable() const { return OpenSides() & TileRules::kLeft; }
bool Pipe::IsRightLinkable() const { return OpenSides() & TileRules::kRight; }
bool Pipe::IsDownLinkable() const { return OpenSides() & TileRules::kDown; }
bool Pipe::IsUpLinkable() const { return OpenSides() & TileRules::kUp; }

int Pipe::Cell() const { return dy * TileRules::kColumns + dx; }

// Works on column and row, not on the cell index, so a step off the board's right edge finds no
// tile instead of the next row's first one.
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

// The source feeds the first tile from above and the drain takes the last tile's water below,
// where no neighbour lies, so those sides count as linked once they are open.
bool Pipe::IsUpLinked() const { return IsUpLinkable() && (first || IsUpNeighborLinkable()); }
bool Pipe::IsDownLinked() const { return IsDownLinkable() && (last || IsDownNeighborLinkable()); }
bool Pipe::IsLeftLinked() const { return IsLeftLinkable() && IsLeftNeighborLinkable(); }
bool Pipe::IsRightLinked() const { return IsRightLinkable() && IsRightNeighborLinkable(); }

// Only the open sides are compared, not the cells: a true answer does not show that the two tiles
// are neighbours.
bool Pipe::IsLinkedWith(const Pipe* other) const {
  return other && TileRules::AnyFacingOpen(OpenSides(), other->OpenSides());
}

Pipe* Pipe::Next(const Pipe* previous) const {
  // The cache lives for this one call, so it cannot hold a tile that has since turned away or been
  // destroyed.
  LiveBoard tiles;
  const int next = TileRules::NextCell(tiles, Cell(), CellOf(previous));
  return next < 0 ? nullptr : tiles.At(next);
}

Pipe* Pipe::LastReached(Pipe* from, const Pipe* previous) {
  LiveBoard tiles;
  return tiles.At(TileRules::LastReached(tiles, from->Cell(), CellOf(previous)));
}

// Takes the first linked side, in the order below, as the water's entry and answers with the
// tile's other end. A straight tile linked both above and below therefore gives DOWN.
Pipe::Position Pipe::OutputDirection() const {
  if (kind == Kind::LINE) {
    if (IsUpLinked()) return Position::DOWN;
    if (IsDownLinked()) return Position::UP;
    if (IsLeftLinkable() && IsLeftNeighborLinkable()) return Position::RIGHT;
    if (IsRightLinkable() && IsRightNeighborLinkable()) return Position::LEFT;
    return Position::ERROR;
  }
  if (kind == Kind::ANGLE) {
    // A bend opens one vertical and one horizontal side, so entry by one leaves only the other,
    // and testing LEFT or UP settles which it is.
    if (IsUpLinked() || IsDownLinked()) return IsLeftLinkable() ? Position::LEFT : Position::RIGHT;
    if ((IsLeftLinkable() && IsLeftNeighborLinkable()) || (IsRightLinkable() && IsRightNeighborLinkable()))
      return IsUpLinkable() ? Position::UP : Position::DOWN;
    return Position::ERROR;
  }
  return Position::ERROR;
}

// Columns are compared before rows, so a tile lying diagonally is told as LEFT or RIGHT. With no
// other tile the answer is UP, where the source is.
Pipe::Position Pipe::RelativePosition(const Pipe* other) const {
  if (!other) return Position::UP;
  if (other->dx < dx) return Position::LEFT;
  if (other->dx > dx) return Position::RIGHT;
  return other->dy < dy ? Position::DOWN : Position::UP;
}

void Pipe::HideWater() {
  if (waterIn) waterIn->SetActive(false);
}
void Pipe::ShowWater(const Pipe* from) {
  if (!waterIn) return;
  waterIn->SetActive(true);
  // Both water pictures run from the tile's left side at angle 0; the water
  // runs the other way when it enters anywhere else.
  GameObject* stripes = waterIn->FindChild("stripes");
  if (auto* pattern = stripes ? stripes->GetBehaviour<WaterPattern>() : nullptr) {
    static constexpr float kSideAngle[] = {180, 0, 90, 270};  // LEFT, RIGHT, UP, DOWN
    const Position entry = RelativePosition(from);
    // Subtracting the tile's angle gives the entry side in the picture's own frame. A straight
    // tile at 90 entered from above gives 90 - 90 = 0, its right side, so Show gets true; at angle
    // 0 entered from the left, 180 gives quarter 2 and false.
    const float local = kSideAngle[static_cast<int>(entry)] - angle;
    // The remainder of a negative number is negative in C++, hence the added 4: -90 becomes
    // quarter 3.
    const int quarter = ((static_cast<int>(std::lround(local / 90)) % 4) + 4) % 4;
    pattern->Show(quarter != 2);
  }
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

void Pipe::Start() { TurnIn(); }

void Pipe::TurnIn() {
  // Unlike MoveToAngle this has no completion step: the links and the water are not evaluated when
  // the tile comes to rest.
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
  out["glow"] = gameObject().FindChild("HintGlow") != nullptr;
  // Written only while armed; a reader must take its absence as false.
  if (armed) out["armed"] = true;
}

// ------------------------------------------------------------ turning

Vec2 Pipe::PointerWorld() const {
  Engine& e = Engine::Current();
  return e.ScreenToWorld(e.Pointer().position).xy();
}

// True while the pointer is still within the tap distance of where the press began, in world
// units: 0.2 is a sixth of a cell.
bool Pipe::HasDraggedFew() const { return Vec2::Distance(PointerWorld(), startDragging) < kTapDistance; }

void Pipe::OnPointerDown() {
  if (hintLocked) return;
  startDragging = PointerWorld();
  // Also makes NeedsFrames true, which is how Update comes to follow the press.
  dragging = true;
  pressedAt = Engine::Current().Time();
  leftTapDistance = false;
  SetArmed(false);
  if (party) party->StopFlowing();
}

bool Pipe::HeldStillLong() const {
  return !leftTapDistance && HasDraggedFew() && Engine::Current().Time() - pressedAt >= kLongPressSeconds &&
         !(party && party->over);
}

void Pipe::Update() {
  if (!dragging) return;
  // Once past the tap distance the press is a drag, however long it was held still.
  if (!HasDraggedFew()) leftTapDistance = true;
  SetArmed(HeldStillLong());
  if (HasDraggedFew()) return;
  Vec2 to = PointerWorld() - gameObject().Position().xy();
  float len = to.Length();
  // A finger exactly on the tile's centre gives no direction, and dividing by the length would
  // fail.
  if (len <= 0.f) return;
  Vec2 d = to * (1.f / len);
  if (!angleWithFingerWhenStartDragging) {
    Vec2 up = gameObject().Up();
    // atan2 of cross and dot product gives the signed angle. With up at (0,1) and the finger
    // towards (1,0) it is atan2(-1, 0) = -90; theta is then 0 + 90 = 90, which points up at (0,1)
    // again, so the tile does not jump. A finger moved on to (0,1) gives 180, a quarter turn
    // counter-clockwise.
    angleWithFingerWhenStartDragging = Rad2Deg(std::atan2(up.x * d.y - up.y * d.x, up.x * d.x + up.y * d.y));
  }
  float theta = Rad2Deg(std::atan2(d.y, d.x)) - *angleWithFingerWhenStartDragging;
  gameObject().SetUp({std::cos(Deg2Rad(theta)), std::sin(Deg2Rad(theta))});
}

void Pipe::OnPointerUp() {
  const bool heldLong = HeldStillLong();
  SetArmed(false);
  if (hintLocked || (party && party->over)) return;
  // Kept before the turn overwrites `angle`; the tools need the old orientation to undo the move.
  const float from = angle;
  if (heldLong)
    TurnClockwise();
  else if (HasDraggedFew())
    TurnCounterClock();
  else
    MatchClosestAngle();
  dragging = false;
  angleWithFingerWhenStartDragging.reset();
  Moved(from);
}

void Pipe::SetArmed(bool on) {
  // Update calls this every frame, so without this return a held press would add a new cue each
  // time.
  if (on == armed) return;
  armed = on;
  if (!on) {
    if (GameObject* cue = gameObject().FindChild("ArmedCue")) Engine::Current().Destroy(cue);
    return;
  }
  Log::Info("tile " + ToString() + " armed");
  // A small clockwise arrow over the tile's upper right corner, upright on
  // the screen whatever the tile's angle (the tile stands still meanwhile).
  GameObject* cue = BoardTemplates::Sprite("ArmedCue", "armed_cue", {kArmedCueSize, kArmedCueSize},
                                           BoardTemplates::kLinks, &gameObject());
  // The cue is the tile's child and turns with it, so its place and rotation are turned back. The
  // corner is 0.6 - 0.22 = 0.38; on a tile at 90 the local place is (0.38, -0.38), which shows at
  // (0.38, 0.38).
  const float turn = Deg2Rad(-gameObject().RotationZ()), corner = kCellPitch / 2 - kArmedCueSize / 2;
  cue->SetLocalPosition({corner * (std::cos(turn) - std::sin(turn)), corner * (std::sin(turn) + std::cos(turn)), 0});
  cue->SetLocalRotation(Rad2Deg(turn));
  auto* sprite = cue->GetBehaviour<SpriteRenderer>();
  sprite->color.a = 0;
  Engine::Current().Tweens().Start(cue, "ArmedCue" + std::to_string(cue->GetInstanceID()), 0.f, 1.f, kArmedFadeSeconds,
                                   Ease::CubicInOut, [sprite](float v, float) { sprite->color.a = v; });
}

void Pipe::OnSecondaryClick() {
  // A right click during a press is ignored, so the press alone decides that turn.
  if (hintLocked || (party && party->over) || dragging) return;
  if (party) party->StopFlowing();
  const float from = angle;
  TurnClockwise();
  Moved(from);
}

void Pipe::Moved(float from) const {
  if (BoardTools* tools = BoardTools::Current()) tools->Moved(*this, from);
}

void Pipe::Tap(bool clockwise) {
  // Returns before the flow is stopped: a key on a locked tile leaves the water running.
  if (hintLocked) return;
  if (party) party->StopFlowing();
  if (party && party->over) return;
  const float from = angle;
  if (clockwise)
    TurnClockwise();
  else
    TurnCounterClock();
  Moved(from);
}

void Pipe::TurnCounterClock() {
  // The result stays above 0 and up to 360: 270 goes to 360, not 0, so the tween runs forward, and
  // 360 goes to 90. Since TurnClockwise can give 0, both 0 and 360 mean the same orientation.
  angle = angle + 90.f;
  while (angle > 360.f) angle -= 360.f;
  MoveToAngle(angle);
}

void Pipe::TurnClockwise() {
  angle = angle - 90.f;
  while (angle < 0.f) angle += 360.f;
  MoveToAngle(angle);
}

void Pipe::Glow(float seconds) {
  Engine& e = Engine::Current();
  GameObject* glow = e.InstantiateUnder("HintGlow", &gameObject());
  auto* sprite = glow->GetBehaviour<SpriteRenderer>();
  if (!sprite) return;
  // Two soft pulses, fading out (with less motion, the fade alone); then the glow goes.
  const bool pulsing = !Motion::Reduced();
  // The key carries the glow's own id, not the tile's, so two glows on one tile fade
  // independently.
  e.Tweens().Start(glow, "Glow" + std::to_string(glow->GetInstanceID()), 0.f, 1.f, seconds, Ease::Linear,
                   [sprite, pulsing](float t, float) {
                     // Two whole cosine periods over t from 0 to 1. The alpha starts at 1, dips to
                     // 0.75 * 0.55 = 0.41 at t = 0.25, is back at 0.5 at t = 0.5 and ends at 0.
                     const float pulse = pulsing ? 0.5f + 0.5f * std::cos(t * 4.f * 3.14159265f) : 1.f;
                     sprite->color.a = (1.f - t) * (0.55f + 0.45f * pulse);
                   },
                   [glow] { Engine::Current().Destroy(glow); });
}

void Pipe::SetHintLocked(bool locked) {
  if (locked == hintLocked) return;
  hintLocked = locked;
  Engine& e = Engine::Current();
  if (!locked) {
    if (GameObject* lock = gameObject().FindChild("HintLock")) e.Destroy(lock);
    return;
  }
  // A press under way is dropped; the hint's own turn sets the tile.
  dragging = false;
  leftTapDistance = false;
  SetArmed(false);
  angleWithFingerWhenStartDragging.reset();
  // At the cell's lower right corner, upright, once the tile has turned to its angle.
  GameObject* lock = e.InstantiateUnder("HintLock", &gameObject());
  // Uses `angle`, not the rotation shown, because the hint's turn may still be running; `angle`
  // must therefore be set before the tile is locked. At 90 the lock's local place is (-0.36,
  // -0.36), which comes to lie at the lower right.
  const float a = Deg2Rad(-angle);
  const Vec2 corner{0.36f, -0.36f};
  lock->SetLocalPosition(
      {corner.x * std::cos(a) - corner.y * std::sin(a), corner.x * std::sin(a) + corner.y * std::cos(a), 0.f});
  lock->SetLocalRotation(-angle);
}

void Pipe::MatchClosestAngle() {
  float z = gameObject().RotationZ();
  Log::Info("tile " + ToString() + " released at z rotation " + std::to_string(z));
  // Halves go to the even quarter (45 -> 0, 135 -> 180).
  std::fesetround(FE_TONEAREST);
  // nearbyint follows the rounding mode just set, whereas std::round would send 45 to 90. A tile
  // let go at 350 gets 360, so it turns on by 10 degrees.
  angle = 90.f * std::nearbyint(z / 90.f);
  MoveToAngle(angle);
}

// Does not set `angle`: the caller must have done so, since the steps at the end judge the links
// by it.
void Pipe::MoveToAngle(float to) {
  Engine& e = Engine::Current();
  GameObject* self = &gameObject();
  e.Tweens().Start(self, Key("RotatePipe"), gameObject().RotationZ(), to, kTurnSeconds, Ease::CubicInOut,
                   [this](float v, float) { Rotate(v); },
                   [this] {
                     CheckLinks();
                     if (party) {
                       // The water is evaluated before the flow resumes, so it runs along the new
                       // path; this resumes what StopFlowing halted when the turn began.
                       party->UpdateWater();
                       party->StartFlowing();
                     }
                   });
  auto scale = [self](float v, float) { self->SetLocalScale({v, v}); };
  std::string down = Key("ScaleDown");
  e.Tweens().Start(self, Key("ScaleUp"), 1.f, kPulseScale, kTurnSeconds / 2, Ease::CubicInOut, scale,
                   [self, down, scale] {
                     // The shrink starts when the growth ends; each takes 0.25 s, so the pulse
                     // lasts as long as the turn.
                     Engine::Current().Tweens().Start(self, down, kPulseScale, 1.f, kTurnSeconds / 2,
                                                      Ease::CubicInOut, scale);
                   });
  if (auto* music = e.FindObjectOfType<MusicManager>()) music->PlayOuWheep();
}

void Pipe::Highlight() {
  GameObject* self = &gameObject();
  auto scale = [self](float v, float) { self->SetLocalScale({v, v}); };
  // Its keys differ from those of the turn's pulse, so the two are separate tweens, though both
  // write the same scale.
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
  // Half a step from the tile's centre is the shared edge: column 2 linked to the right gives 2.5
  // * 1.2 - 3 = 0, midway between columns 2 and 3.
  float x = (dx + v1 * 0.5f) * kCellPitch - 3.6f + 0.6f;
  float y = (dy + v2 * 0.5f) * kCellPitch - 4.8f + 0.6f;
  GameObject* o = e.Instantiate("LinkParticle", {x, y, kLinkParticleZ});
  if (v1 == 0) o->SetLocalRotation(90.f);
  o->SetParent(board, false);
  // Set again once parented, because x and y are meant relative to the board.
  o->SetLocalPosition({x, y, kLinkParticleZ});
}
