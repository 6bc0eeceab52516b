/*
 * Builds four short sounds by arithmetic, each in a fresh mono buffer. Every maker sizes its
 * buffer, fills it with shaped sine waves, in two cases joined by filtered noise, and calls Edges
 * last so that the fades cover the finished signal. Noise seeds are fixed and filters are local,
 * so no state passes from one cue to the next. Levels are not normalised here.
 */
#include "Cues.h"

#include <cmath>

#include "Biquad.h"

namespace aqsynth {

namespace {

Buffer Silence(int rate, double seconds) { return Buffer(std::size_t(std::lround(seconds * rate)), 0.0f); }

// Raised-cosine fades at both ends: a cue never starts or stops on a step.
void Edges(Buffer& b, int rate, double in, double out) {
  // At 44100 Hz a 0.001 s fade spans 44 samples, with gain 0 on the outermost one. A fade of zero
  // samples skips its loop, so nothing divides by zero.
  const std::size_t nIn = std::size_t(in * rate), nOut = std::size_t(out * rate);
  for (std::size_t i = 0; i < nIn && i < b.size(); ++i) b[i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(nIn)));
  for (std::size_t i = 0; i < nOut && i < b.size(); ++i)
    b[b.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(nOut)));
}

void Bell(Buffer& out, int rate, double start, double freq, double amp, double tau) {
  struct Partial {
    double ratio, gain, tauScale;
  };
  const Partial partials[] = {{1.0, 1.0, 1.0}, {2.0, 0.32, 0.6}, {3.0, 0.1, 0.4}, {4.16, 0.12, 0.25}, {6.8, 0.05, 0.12}};
  const std::size_t first = std::size_t(start * rate);
  for (std::size_t i = first; i < out.size(); ++i) {
    const double t = double(i - first) / rate;
    double v = 0;
    for (const Partial& p : partials) {
      // Partials above 45% of the sample rate are dropped, because those past half of it would
      // fold back as false pitches.
      if (freq * p.ratio > rate * 0.45) continue;
      v += p.gain * std::exp(-t / (tau * p.tauScale)) * std::sin(2 * kPi * freq * p.ratio * t);
    }
    const double attack = t < 0.003 ? t / 0.003 : 1.0;
    out[i] += float(amp * attack * v);
  }
}

}  // namespace

Buffer MakeCoin(int rate) {
  Buffer b = Silence(rate, 0.6);
  Bell(b, rate, 0.0, MidiToHz(83), 0.75, 0.11);   // B5
  Bell(b, rate, 0.085, MidiToHz(88), 1.0, 0.2);   // E6, up a fourth
  Edges(b, rate, 0.001, 0.06);
  return b;
}

Buffer MakeOuWheep(int rate) {
  const double length = 0.18;
  Buffer b = Silence(rate, length);
  Biquad soft;
  soft.Set(Biquad::Type::Lowpass, rate, 2200.0, 0.7);
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double x = double(i) / double(b.size());  // 0..1 through the cue
    // An eased glide up a little more than an octave: round "ou", bright "eep".
    const double glide = x * x * (3 - 2 * x);
    // Sweeps from 360 Hz through about 536 Hz at the midpoint to about 799 Hz.
    const double f = 360.0 * std::pow(2.0, 1.15 * glide);
    // The phase is summed step by step because f changes; computing it as f times elapsed time
    // would distort the sweep.
    phase += 2 * kPi * f / rate;
    // The 0.7 power moves the loudest point from the middle to about 37% of the cue.
    const double env = std::sin(kPi * std::pow(x, 0.7));
    const double v = std::sin(phase) + 0.18 * std::sin(2 * phase) * glide;
    b[i] = soft.Process(float(env * v));
  }
  Edges(b, rate, 0.004, 0.012);
  return b;
}

Buffer MakeTouched(int rate) {
  Buffer b = Silence(rate, 0.08);
  Noise noise(99u);
  Biquad click;
  click.Set(Biquad::Type::Lowpass, rate, 3000.0, 0.7);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / rate;
    const double body = std::exp(-t / 0.016) * std::sin(2 * kPi * 1040.0 * t) +
                        0.3 * std::exp(-t / 0.007) * std::sin(2 * kPi * 2650.0 * t);
    const double tick = std::exp(-t / 0.0025) * click.Process(noise.Next());
    b[i] = float(body + 0.5 * tick);
  }
  Edges(b, rate, 0.0008, 0.015);
  return b;
}

Buffer MakePsiou(int rate) {
  Buffer b = Silence(rate, 0.4);
  Noise noise(4242u);
  Biquad hiss, soften;
  soften.Set(Biquad::Type::Lowpass, rate, 7500.0, 0.7);
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / rate;
    // "pssh": noise whose band slides down as the spray loses pressure.
    const double centre = 1800.0 + 3700.0 * std::exp(-t / 0.09);
    // The centre starts at 5500 Hz and is near 3160 Hz after 90 ms. Retuning on each sample keeps
    // the slide free of audible steps.
    hiss.Set(Biquad::Type::Bandpass, rate, centre, 1.1);
    const double hissEnv = (t < 0.012 ? t / 0.012 : 1.0) * std::exp(-t / 0.085);
    const double spray = hissEnv * soften.Process(hiss.Process(noise.Next()));
    // "iou": a falling whistle that takes over from the hiss.
    double tone = 0;
    // The phase stays at 0 until this point, so the whistle enters at a zero crossing under its
    // own 30 ms ramp.
    if (t > 0.07) {
      const double u = t - 0.07;
      const double f = 560.0 + 900.0 * std::exp(-u / 0.1) + 12.0 * std::sin(2 * kPi * 9.0 * u);
      phase += 2 * kPi * f / rate;
      const double toneEnv = (u < 0.03 ? u / 0.03 : 1.0) * std::exp(-u / 0.12);
      tone = toneEnv * std::sin(phase);
    }
    b[i] = float(1.4 * spray + 0.7 * tone);
  }
  Edges(b, rate, 0.002, 0.04);
  return b;
}

}  // namespace aqsynth
