#pragma once
// A particle emitter in the world: while playing it emits `rate` particles a
// second (plus `burst` at Play), each living `lifetime` seconds, leaving along
// `direction` within +-`spread` degrees at a speed in [speedMin, speedMax],
// pulled by `gravity`, shrinking from startSize to endSize and fading out.
// Particles move in world space: moving the emitter leaves old ones behind.
// Each particle gets a random turn and spin, drawn in whole steps of
// kTurnStepDeg (Renderer.h: each step's picture is turned once, not every
// frame); a `round` picture looks the same turned, so it is drawn unturned.
// The drawn box stays the one of the exact turn, as dumps have always shown.
// A picture that looks the same turned by 360/`symmetry` degrees (a
// five-pointed star: 5) is drawn at its turn folded into that span: fewer
// turned pictures to make. With `sizeStep` set, sizes are drawn on a ladder
// from startSize, each rung (1 + sizeStep) times the next smaller one: a
// burst shrinking through every size is drawn at a handful, so each size's
// turned pictures are made once and drawn by every particle passing it.
// Stop() ends the emission; live particles finish their lives.
// `playOnAwake` plays it at Start (its fields are set after it is added).
// With `rate` 0 it is a one-off burst. `destroyWhenDone`: the object goes
// once it has stopped and no particle is left. `frameRate`: the frames a
// second its particles need while nothing else moves (CalmFrameRate); 0,
// every frame. They move by elapsed time, so fewer frames only step them
// further each.
#include <string>
#include <vector>

#include "engine/Drawable.h"

class ParticleEmitter : public Drawable {
 public:
  void Play();
  void Stop();
  bool IsPlaying() const { return m_playing; }
  size_t LiveCount() const { return m_particles.size(); }
  void SetStartColor(Color c) { startColor = c; }

  std::string sprite = "particle_drop";
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  float rate = 30;
  int burst = 0;
  float lifetime = 1;
  float speedMin = 1, speedMax = 2;
  Vec2 direction{0, -1};
  float spread = 15;
  Vec2 gravity{0, 0};
  float startSize = 0.2f, endSize = 0.1f;  // world units
  float spin = 0;                          // degrees per second, random sign
  bool round = false;                      // the picture looks the same turned: drawn unturned
  int symmetry = 1;                        // the picture looks the same turned by 360/symmetry degrees
  float sizeStep = 0;                      // 0: every size as it comes; else the ladder's ratio less one
  bool playOnAwake = false;
  bool destroyWhenDone = false;
  size_t maxParticles = 200;
  float frameRate = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void Draw(Renderer& renderer) override;
  // The box around the live particles; none when there are none.
  std::optional<RectF> DrawnRect() const override;
  bool Animating() const override { return m_playing || !m_particles.empty(); }
  float CalmFrameRate() const override { return frameRate; }
  void DumpFields(nlohmann::json& out) const override;

 private:
  struct Particle {
    Vec2 pos, vel;
    float age, life, rot, spin;
    Color color;
  };
  void Emit();
  // A particle's size on the screen, canvas units, at its age (on the ladder, with sizeStep).
  float ScreenSize(const Particle& p) const;
  // The turn a particle is drawn at, degrees: whole steps, folded by the symmetry.
  float DrawnTurn(const Particle& p) const;

  std::vector<Particle> m_particles;
  bool m_playing = false;
  float m_carry = 0;
};
