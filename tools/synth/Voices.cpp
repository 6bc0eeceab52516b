/*
 * Synthesises single notes and drum hits and mixes them into a shared buffer. Each voice asks
 * SpanOf for its clipped sample range, then computes waveform times envelope and adds it to what
 * is there, so overlapping notes sum and may exceed 1. Tonal voices are sums of sines, while the
 * shaker and snap filter noise drawn from the caller's generator.
 */
#include "Voices.h"

#include <algorithm>
#include <cmath>

#include "Biquad.h"

namespace aqsynth {

// Note 69 is 440 Hz and 12 steps double it, so 81 gives 880 Hz. Fractional notes work too.
double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

namespace {

// First sample index of a note, and how many samples fit before the end.
struct Span {
  std::size_t first = 0, count = 0;
};

Span SpanOf(const Buffer& out, int rate, double start, double length) {
  const std::size_t first = std::size_t(std::max(0.0, std::round(start * rate)));
  // This test must precede the subtraction below, which is unsigned and would wrap to a huge
  // count. A negative start has already been moved to sample 0.
  if (first >= out.size()) return {first, 0};
  const std::size_t want = std::size_t(length * rate);
  return {first, std::min(want, out.size() - first)};
}

// Smooth 0..1 rise over `t` seconds (raised cosine), so no note clicks.
double Rise(double time, double t) { return time >= t ? 1.0 : 0.5 - 0.5 * std::cos(kPi * time / t); }

}  // namespace

void Voices::Marimba(Buffer& out, int rate, double start, double freq, double amp) {
  // Mode ratios of a tuned bar, with the bar's high modes much shorter.
  struct Mode {
    double ratio, gain, tau;
  };
  // Lower notes ring longer, within limits: 440 Hz gives 0.55 s, while 110 Hz would give 2.2 s and
  // is held to 0.8 s.
  const double body = std::clamp(0.55 * 440.0 / freq, 0.18, 0.8);
  const Mode modes[] = {{1.0, 1.0, body}, {3.93, 0.22, body * 0.22}, {9.2, 0.06, body * 0.08}, {2.0, 0.05, body * 0.5}};
  // Six time constants bring the longest mode down to about 0.25%, so the cut-off is inaudible.
  const Span s = SpanOf(out, rate, start, body * 6);
  for (std::size_t i = 0; i < s.count; ++i) {
    const double t = double(i) / rate;
    double v = 0;
    for (const Mode& m : modes) {
      // Skips only this mode, since the ratios are not in ascending order and a later one may
      // still fit.
      if (freq * m.ratio > rate * 0.45) continue;
      v += m.gain * std::exp(-t / m.tau) * std::sin(2 * kPi * freq * m.ratio * t);
    }
    out[s.first + i] += float(amp * Rise(t, 0.002) * v);
  }
}

void Voices::Pluck(Buffer& out, int rate, double start, double freq, double amp, double decay) {
  const Span s = SpanOf(out, rate, start, decay * 6);
  for (std::size_t i = 0; i < s.count; ++i) {
    const double t = double(i) / rate;
    double v = 0;
    for (int k = 1; k <= 6; ++k) {
      if (freq * k > rate * 0.45) break;
      // Harmonic 1 decays at the full time constant, harmonic 2 at decay / 1.9 and harmonic 6 at
      // decay / 5.5.
      const double tau = decay / (1.0 + 0.9 * (k - 1));
      // The phase offset makes the sum start away from zero; the rise below hides that jump.
      v += std::pow(double(k), -1.6) * std::exp(-t / tau) * std::sin(2 * kPi * freq * k * t + 0.3 * k);
    }
    out[s.first + i] += float(amp * Rise(t, 0.003) * v);
  }
}

void Voices::Pad(Buffer& out, int rate, double start, double length, double freq, double amp) {
  const double attack = 0.7, release = 1.4;
  const Span s = SpanOf(out, rate, start, length + release);
  const double detune[] = {-0.0035, 0.0, 0.0041};
  for (std::size_t i = 0; i < s.count; ++i) {
    const double t = double(i) / rate;
    double env = Rise(t, attack);
    // The fade constant is 0.35 s, so the 1.4 s release spans four of them and ends near 2%.
    if (t > length) env *= std::exp(-(t - length) / (release / 4));
    double v = 0;
    for (double d : detune) {
      // At 220 Hz the outer oscillators sit about 0.8 Hz below and 0.9 Hz above, which gives a
      // slow beating.
      const double ph = 2 * kPi * freq * (1 + d) * t;
      v += std::sin(ph) + 0.25 * std::sin(2 * ph) + 0.08 * std::sin(3 * ph);
    }
    const double shimmer = 1.0 + 0.12 * std::sin(2 * kPi * 0.23 * t);
    out[s.first + i] += float(amp * env * shimmer * v / 3.0);
  }
}

void Voices::Bass(Buffer& out, int rate, double start, double length, double freq, double amp) {
  const Span s = SpanOf(out, rate, start, length + 0.3);
  for (std::size_t i = 0; i < s.count; ++i) {
    const double t = double(i) / rate;
    double env = Rise(t, 0.012) * std::exp(-t / (length * 1.2));
    if (t > length) env *= std::exp(-(t - length) / 0.06);
    const double ph = 2 * kPi * freq * t;
    out[s.first + i] += float(amp * env * (std::sin(ph) + 0.18 * std::sin(2 * ph)));
  }
}

void Voices::Kick(Buffer& out, int rate, double start, double amp) {
  const Span s = SpanOf(out, rate, start, 0.35);
  double phase = 0;
  for (std::size_t i = 0; i < s.count; ++i) {
    const double t = double(i) / rate;
    const double f = 48.0 + 70.0 * std::exp(-t / 0.03);
    // The pitch falls from 118 Hz towards 48 Hz, so phase is accumulated to keep the wave
    // continuous.
    phase += 2 * kPi * f / rate;
    out[s.first + i] += float(amp * Rise(t, 0.003) * std::exp(-t / 0.09) * std::sin(phase));
  }
}

// Each hit starts with a cleared filter but continues the shared noise sequence, so adding,
// removing or reordering hits changes the noise in later ones.
void Voices::Shaker(Buffer& out, int rate, double start, double amp, Noise& noise) {
  Biquad hp;
  hp.Set(Biquad::Type::Highpass, rate, 6000.0, 0.7);
  const Span s = SpanOf(out, rate, start, 0.08);
  for (std::size_t i = 0; i < s.count; ++i) {
    const double t = double(i) / rate;
    const double env = Rise(t, 0.006) * std::exp(-t / 0.018);
    out[s.first + i] += float(amp * env * hp.Process(noise.Next()));
  }
}

void Voices::Snap(Buffer& out, int rate, double start, double amp, Noise& noise) {
  Biquad bp;
  bp.Set(Biquad::Type::Bandpass, rate, 2200.0, 1.4);
  const Span s = SpanOf(out, rate, start, 0.15);
  for (std::size_t i = 0; i < s.count; ++i) {
    const double t = double(i) / rate;
    const double env = Rise(t, 0.002) * std::exp(-t / 0.035);
    out[s.first + i] += float(amp * env * bp.Process(noise.Next()));
  }
}

}  // namespace aqsynth
