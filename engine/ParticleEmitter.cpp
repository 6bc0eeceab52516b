/*
 * Simulates and draws short-lived sprites. Play and Update both feed Emit, which appends to one
 * particle list that Draw and DrawnRect only read. Update moves and removes particles before
 * emitting more, so a new one is first stepped on the next frame.
 */
#include "engine/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"

void ParticleEmitter::Awake() {}

void ParticleEmitter::Start() {
  if (playOnAwake) Play();
}

void ParticleEmitter::Play() {
  // Without a rate the emitter is a one-off burst: it is done when its particles are.
  m_playing = rate > 0;
  m_carry = 0;
  for (int i = 0; i < burst; ++i) Emit();
}

void ParticleEmitter::Stop() { m_playing = false; }

void ParticleEmitter::Emit() {
  if (m_particles.size() >= maxParticles) return;
  Random& r = Engine::Current().EffectsRand();
  float base = std::atan2(direction.y, direction.x);
  float a = base + Deg2Rad(r.Range(-spread, spread));
  float speed = r.Range(speedMin, speedMax);
  Particle p;
  p.pos = gameObject().Position().xy();
  p.vel = {std::cos(a) * speed, std::sin(a) * speed};
  p.age = 0;
  p.life = lifetime * r.Range(0.75f, 1.f);
  p.rot = r.Range(0.f, 360.f);
  p.spin = spin * (r.Range(0, 2) == 0 ? -1.f : 1.f);
  // Copied at birth: a later SetStartColor leaves live particles as they are.
  p.color = startColor;
  m_particles.push_back(p);
}

void ParticleEmitter::Update() {
  float dt = Engine::Current().DeltaTime();
  for (auto& p : m_particles) {
    p.age += dt;
    p.vel = p.vel + gravity * dt;
    p.pos = p.pos + p.vel * dt;
    p.rot += p.spin * dt;
  }
  // Done before emitting, so the dead free their places under maxParticles.
  std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.life; });
  if (m_playing) {
    // The fraction carries over: rate 30 over 0.05 s adds 1.5, one particle now and 0.5 kept. A
    // particle refused at maxParticles is still paid for, so no backlog builds up.
    m_carry += rate * dt;
    while (m_carry >= 1.f) {
      Emit();
      m_carry -= 1.f;
    }
  }
  if (destroyWhenDone && !m_playing && m_particles.empty()) Engine::Current().Destroy(&gameObject());
}

float ParticleEmitter::ScreenSize(const Particle& p) const {
  float t = std::clamp(p.age / p.life, 0.f, 1.f);
  float size = startSize + (endSize - startSize) * t;
  if (sizeStep > 0 && size > 0 && startSize > 0) {
    const float rung = std::log1p(sizeStep);
    // Rounds to the nearest rung in logarithms: with startSize 0.2 and sizeStep 0.25, size 0.13
    // lies 1.93 rungs down and becomes 0.2 / 1.25^2 = 0.128.
    size = startSize * std::exp(std::round(std::log(size / startSize) / rung) * rung);
  }
  return size * Engine::Current().CanvasPerUnit();
}

float ParticleEmitter::DrawnTurn(const Particle& p) const {
  if (round) return 0.f;
  float turn = std::round(p.rot / kTurnStepDeg) * kTurnStepDeg;
  if (symmetry > 1) {
    // Folded by whole steps only: the span must be a whole number of them.
    const float span = std::round(360.f / static_cast<float>(symmetry) / kTurnStepDeg) * kTurnStepDeg;
    // Floor brings negative turns into the span too: with a span of 70, -10 becomes 60. A large
    // symmetry can round the span to 0, which must not divide.
    if (span > 0) turn -= std::floor(turn / span) * span;
  }
  return turn;
}

std::optional<RectF> ParticleEmitter::DrawnRect() const {
  Engine& e = Engine::Current();
  std::optional<RectF> box;
  for (const auto& p : m_particles) {
    float size = ScreenSize(p);
    RectF r = TurnedBounds(e.WorldToScreen({p.pos.x, p.pos.y, 0}), {size, size}, p.rot);
    box = box ? box->Union(r) : r;
  }
  return box;
}

void ParticleEmitter::Draw(Renderer& renderer) {
  Engine& e = Engine::Current();
  for (const auto& p : m_particles) {
    float t = std::clamp(p.age / p.life, 0.f, 1.f);
    float size = ScreenSize(p);
    // endColor's red, green and blue multiply the particle's own colour, but its alpha is the
    // final alpha itself.
    Color c{p.color.r + (endColor.r * p.color.r - p.color.r) * t, p.color.g + (endColor.g * p.color.g - p.color.g) * t,
            p.color.b + (endColor.b * p.color.b - p.color.b) * t, p.color.a + (endColor.a - p.color.a) * t};
    // Turned in whole steps: each step's picture is drawn from a copy turned once.
    renderer.DrawSprite(sprite, e.WorldToScreen({p.pos.x, p.pos.y, 0}), {size, size}, DrawnTurn(p), c);
  }
}

void ParticleEmitter::DumpFields(nlohmann::json& out) const {
  out["playing"] = m_playing;
  out["particles"] = m_particles.size();
}
