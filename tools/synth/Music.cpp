#include "Music.h"

#include <cmath>

#include "Biquad.h"
#include "Reverb.h"

namespace aqsynth {

namespace {

constexpr double kBeat = 60.0 / 80.0;
constexpr double kEighth = kBeat / 2;
constexpr double kBar = kBeat * 4;
constexpr int kBars = 8;
constexpr double kTail = 4.0;  // longest ring-out that gets folded onto the start

struct Chord {
  int bass;
  int pad[4];
};

// Fmaj7 Dm7 Bbmaj7 C | Fmaj7 Am7 Bbmaj7 Csus4, voiced close around middle C.
const Chord kChords[kBars] = {
    {41, {53, 57, 60, 64}}, {38, {50, 53, 57, 60}}, {46, {53, 57, 58, 62}}, {48, {52, 55, 60, 64}},
    {41, {53, 57, 60, 64}}, {45, {52, 55, 57, 60}}, {46, {53, 57, 58, 62}}, {48, {53, 55, 60, 65}},
};

struct Note {
  int bar, step, pitch;  // step in eighths within the bar
};

// The marimba line: two four-bar phrases on the F major pentatonic.
const Note kMelody[] = {
    {0, 0, 72}, {0, 2, 69}, {0, 3, 72}, {0, 4, 74}, {0, 6, 72},
    {1, 0, 69}, {1, 3, 67}, {1, 4, 65}, {1, 7, 67},
    {2, 0, 69}, {2, 2, 65}, {2, 3, 69}, {2, 4, 74}, {2, 6, 72},
    {3, 0, 72}, {3, 3, 74}, {3, 4, 67},
    {4, 0, 72}, {4, 2, 69}, {4, 3, 72}, {4, 4, 77}, {4, 6, 74},
    {5, 0, 76}, {5, 2, 74}, {5, 3, 72}, {5, 4, 69}, {5, 7, 72},
    {6, 0, 74}, {6, 2, 72}, {6, 3, 69}, {6, 4, 65}, {6, 6, 67},
    {7, 0, 67}, {7, 3, 69}, {7, 4, 67},
};

// Adds `tail` (the samples past the loop length) back onto the start.
void Fold(Buffer& b, std::size_t loop) {
  for (std::size_t i = loop; i < b.size(); ++i) b[i % loop] += b[i];
  b.resize(loop);
}

// Runs a stateful effect as if the loop had already been playing: process two
// turns and keep the second, so the effect's state at the seam is continuous.
template <typename Effect>
Buffer Cyclic(const Buffer& in, Effect effect) {
  const std::size_t n = in.size();
  Buffer out(n);
  for (std::size_t i = 0; i < 2 * n; ++i) {
    const float y = effect(in[i % n]);
    if (i >= n) out[i - n] = y;
  }
  return out;
}

}  // namespace

Buffer MakeMusic(int rate) {
  const std::size_t loop = std::size_t(std::lround(kBar * kBars * rate));
  const std::size_t withTail = loop + std::size_t(kTail * rate);
  Buffer lead(withTail), keys(withTail), pad(withTail), low(withTail), drums(withTail);
  Noise noise(20240611u), feel(7u);

  for (const Note& n : kMelody) {
    const double t = n.bar * kBar + n.step * kEighth;
    const double velocity = 0.85 + 0.15 * feel.Unit() + (n.step == 0 ? 0.1 : 0.0);
    Voices::Marimba(lead, rate, t, MidiToHz(n.pitch), 0.55 * velocity);
    // A quiet octave below gives the bar some body.
    Voices::Marimba(lead, rate, t + 0.004, MidiToHz(n.pitch - 12), 0.16 * velocity);
  }

  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = kChords[bar];
    const double t0 = bar * kBar;
    for (int p : c.pad) Voices::Pad(pad, rate, t0, kBar - 0.2, MidiToHz(p), 0.065);
    // Bass: root on beat 1, fifth on beat 3, a passing root on the last eighth.
    Voices::Bass(low, rate, t0, kBeat * 1.6, MidiToHz(c.bass), 0.34);
    Voices::Bass(low, rate, t0 + 2 * kBeat, kBeat * 1.2, MidiToHz(c.bass + 7), 0.26);
    Voices::Bass(low, rate, t0 + 7 * kEighth, kEighth * 0.8, MidiToHz(c.bass), 0.18);
    // Kalimba on the off-beats, walking up and down the chord an octave up.
    const int order[4] = {0, 2, 1, 3};
    for (int k = 0; k < 4; ++k) {
      const double t = t0 + (2 * k + 1) * kEighth;
      Voices::Pluck(keys, rate, t, MidiToHz(c.pad[order[k]] + 12), 0.13 + 0.03 * feel.Unit(), 0.45);
    }
    // Gentle beat: kick on 1 and 3, snap on 2 and 4, shaker on every eighth.
    Voices::Kick(drums, rate, t0, 0.42);
    Voices::Kick(drums, rate, t0 + 2 * kBeat, 0.32);
    Voices::Snap(drums, rate, t0 + kBeat, 0.22, noise);
    Voices::Snap(drums, rate, t0 + 3 * kBeat, 0.22, noise);
    for (int e = 0; e < 8; ++e)
      Voices::Shaker(drums, rate, t0 + e * kEighth, (e % 2 ? 0.09 : 0.05) * (0.8 + 0.4 * feel.Unit()), noise);
  }

  for (Buffer* b : {&lead, &keys, &pad, &low, &drums}) Fold(*b, loop);

  Biquad padTone;
  padTone.Set(Biquad::Type::Lowpass, rate, 1400.0, 0.6);
  pad = Cyclic(pad, [&padTone](float x) { return padTone.Process(x); });

  Buffer dry(loop), send(loop);
  for (std::size_t i = 0; i < loop; ++i) {
    dry[i] = lead[i] + keys[i] + pad[i] + low[i] + drums[i];
    send[i] = 0.9f * lead[i] + keys[i] + 0.6f * pad[i] + 0.15f * drums[i];
  }
  Reverb room(0.82f, 0.35f);
  Buffer wet = Cyclic(send, [&room](float x) { return room.Process(x); });
  Buffer mix(loop);
  for (std::size_t i = 0; i < loop; ++i) mix[i] = dry[i] + 0.28f * wet[i];
  return mix;
}

}  // namespace aqsynth
