#pragma once
// One tile of the board: a straight (LINE) or bent (ANGLE) pipe at a cell,
// turned in quarter turns by the player.
//
// Lifecycle: made by Pipe::Create from the template "Pipe" (Awake runs Refresh
// with the template's own fields), placed under "Board", turned at random;
// Start animates it into its orientation (tween "RotatePipe"+id, 1 s). The
// party marks the source and drain tiles once all tiles exist. Presses and
// releases turn it (tap: a quarter turn counter-clockwise; drag: follows the
// finger and snaps; a right click, or a press held still for half a second and
// released without having left the tap distance: a quarter turn clockwise at
// the release, the tile showing from the half second that it is armed — a
// press that leaves the tap distance is a drag, however long it was held
// still first); each turn ends by re-evaluating the water. Each
// turn the player makes is told to the scene's BoardTools. A tile a hint laid
// is locked (a small lock, the child "HintLock"): no press, click or key
// turns it until the tools unlock it. Tiles live until the scene is left.
//
// Orientation: at angle 0 a straight tile joins LEFT and RIGHT, a bent tile
// LEFT and DOWN; angles turn counter-clockwise.
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Math.h"

class Party;
class GameObject;

class Pipe : public Behaviour {
 public:
  enum class Kind { LINE = 0, ANGLE = 1 };
  enum class Position { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3, ERROR = 4 };

  // Rules of the board and of a touch.
  static constexpr float kCellPitch = 1.2f;
  static constexpr float kTapDistance = 0.2f;
  static constexpr float kTurnSeconds = 0.5f;
  static constexpr float kStartTurnSeconds = 1.0f;
  static constexpr float kLongPressSeconds = 0.5f;
  static constexpr float kArmedCueSize = 0.44f;
  static constexpr float kArmedFadeSeconds = 0.15f;
  static constexpr float kPulseScale = 1.1f;
  static constexpr float kLinkParticleZ = -5.f;

  // --- static operations ---
  static Pipe* Create(Kind kind, int _dx, int _dy);
  static Pipe* GetByDiscreteCoordinate(int dx, int dy);
  static Vec3 DiscreteToContinuous(int x, int y);
  static float GetContinuousX(float _dx);
  static float GetContinuousY(float _dy);

  // --- fields, in the order the game's data describes them ---
  int dx = 0;
  int dy = 0;
  Kind kind = Kind::LINE;
  std::string spr_line = "tile_line";
  std::string spr_angle = "tile_angle";
  ObjectRef board;
  float angle = 360.f;
  Handle<Party> party;
  bool first = false;
  bool last = false;
  ObjectRef waterIn;
  Vec2 startDragging;
  bool dragging = false;
  // Signed angle, in degrees counter-clockwise, from the tile's up axis to the
  // finger at the first followed frame of a drag; unset until then. With its
  // sign the tile stays put at that frame and then turns with the finger.
  std::optional<float> angleWithFingerWhenStartDragging;
  // When the press being followed began (scene clock), whether it has left
  // the tap distance since (then it is a drag to the end), and whether it is
  // armed: held still long enough that its release turns the tile clockwise.
  float pressedAt = 0.f;
  bool leftTapDistance = false;
  bool armed = false;
  // Laid by a hint: the player cannot turn it (SetHintLocked).
  bool hintLocked = false;

  void Refresh();
  void SetFirst() { first = true; }
  void SetLast() { last = true; }
  bool IsLast() const { return last; }

  // Open sides at the current angle (TileRules' bits, and one query a side).
  // Throw std::logic_error("Invalid kind") for a kind other than LINE or ANGLE.
  int OpenSides() const;
  bool IsLeftLinkable() const;
  bool IsRightLinkable() const;
  bool IsUpLinkable() const;
  bool IsDownLinkable() const;

  Pipe* Neighbor(int x, int y) const;
  bool IsLeftNeighborLinkable() const;
  bool IsRightNeighborLinkable() const;
  bool IsUpNeighborLinkable() const;
  bool IsDownNeighborLinkable() const;

  bool IsLeftLinked() const;
  bool IsRightLinked() const;
  bool IsUpLinked() const;
  bool IsDownLinked() const;

  bool IsLinkedWith(const Pipe* other) const;
  // The water's next tile by TileRules::NextCell; nullptr where it stops.
  Pipe* Next(const Pipe* previous) const;
  // The last tile the water reaches from `from`, entered from `previous`
  // (TileRules::LastReached over the live tiles).
  static Pipe* LastReached(Pipe* from, const Pipe* previous);
  int Cell() const;
  Position OutputDirection() const;
  Position RelativePosition(const Pipe* other) const;

  void HideWater();
  // Shows the water, which enters from `from` (the source above, for none).
  void ShowWater(const Pipe* from = nullptr);
  bool WaterShown() const;
  std::string ToString() const;

  // --- turning (touch) ---
  bool HasDraggedFew() const;
  void TurnCounterClock();
  void TurnClockwise();
  // The start-up turn: from 0 to `angle` over kStartTurnSeconds.
  void TurnIn();
  // A glow over the tile that fades over `seconds` (a hint's mark).
  void Glow(float seconds);
  // Locks the tile where it lies, showing the lock (a press under way is
  // dropped), or unlocks it.
  void SetHintLocked(bool locked);
  // What a tap does, for the keyboard: the flow stops and, unless the level
  // is over, the tile turns a quarter counter-clockwise (clockwise: as a
  // right click does) — a move.
  void Tap(bool clockwise = false);
  void MatchClosestAngle();
  void MoveToAngle(float angle);
  void Highlight();
  void CheckLinks();
  void LinkParticle(int v1, int v2);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnSecondaryClick() override;
  void OnDestroy() override;
  bool NeedsFrames() const override { return dragging; }
  void DumpFields(nlohmann::json& out) const override;

 private:
  std::string Key(const char* prefix) const;
  Vec2 PointerWorld() const;
  // Held still since the press for half a second, never past the tap distance.
  bool HeldStillLong() const;
  // Arms the tile or disarms it, with its cue (the child "ArmedCue").
  void SetArmed(bool on);
  void Rotate(float value);
  // Tells the scene's tools of a turn the player made from `from`.
  void Moved(float from) const;
};
