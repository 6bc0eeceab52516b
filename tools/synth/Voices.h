#pragma once
#include <vector>

#include "Noise.h"

namespace aqsynth {

using Buffer = std::vector<float>;
constexpr double kPi = 3.14159265358979323846;

double MidiToHz(double note);

// Each voice adds one note into `out` (sample rate `rate`) starting at `start`
// seconds; whatever would fall past the end of the buffer is dropped, so
// callers size buffers with room for the tails they want to keep.
struct Voices {
  // Struck wooden bar: a few inharmonic modes, the high ones dying fast.
  static void Marimba(Buffer& out, int rate, double start, double freq, double amp);
  // Soft plucked string, like a kalimba tine: harmonics with faster decay up high.
  static void Pluck(Buffer& out, int rate, double start, double freq, double amp, double decay);
  // Warm sustained chord tone: three detuned soft oscillators, slow swell.
  static void Pad(Buffer& out, int rate, double start, double length, double freq, double amp);
  // Round bass note with a gentle attack.
  static void Bass(Buffer& out, int rate, double start, double length, double freq, double amp);
  // Soft kick: a short sine falling in pitch.
  static void Kick(Buffer& out, int rate, double start, double amp);
  // Shaker: a few milliseconds of high, thin noise.
  static void Shaker(Buffer& out, int rate, double start, double amp, Noise& noise);
  // Finger snap / rim: band-passed noise with a quick decay.
  static void Snap(Buffer& out, int rate, double start, double amp, Noise& noise);
};

}  // namespace aqsynth
