/*
 * Measures a buffer's peak or RMS level in decibels and scales or limits it in place. Normalising
 * applies the difference between target and measured level as one gain.
 */
#include "Levels.h"

#include <algorithm>
#include <cmath>

namespace aqsynth {

namespace {
// The -200 floor keeps silence finite: log10(0) would give minus infinity, and a normalising gain
// built on it would turn zeros into NaN.
double ToDb(double v) { return v > 0 ? 20.0 * std::log10(v) : -200.0; }
double FromDb(double db) { return std::pow(10.0, db / 20.0); }
}  // namespace

double Levels::PeakDb(const std::vector<float>& s) {
  double peak = 0;
  for (float v : s) peak = std::max(peak, double(std::fabs(v)));
  return ToDb(peak);
}

double Levels::RmsDb(const std::vector<float>& s) {
  if (s.empty()) return -200.0;
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return ToDb(std::sqrt(sum / double(s.size())));
}

void Levels::Gain(std::vector<float>& s, double db) {
  const float g = float(FromDb(db));
  for (float& v : s) v *= g;
}

void Levels::NormalisePeak(std::vector<float>& s, double targetDb) { Gain(s, targetDb - PeakDb(s)); }

void Levels::NormaliseRms(std::vector<float>& s, double targetDb) { Gain(s, targetDb - RmsDb(s)); }

std::size_t Levels::SoftLimit(std::vector<float>& s, double ceilingDb) {
  const double ceiling = FromDb(ceilingDb), knee = ceiling * 0.7;
  std::size_t touched = 0;
  for (float& v : s) {
    const double a = std::fabs(v);
    if (a <= knee) continue;
    ++touched;
    // The curve leaves the knee with slope 1 and flattens towards the ceiling. With a -1 dB
    // ceiling (0.891, knee 0.624), an input of 1.0 becomes about 0.861.
    const double over = (a - knee) / (ceiling - knee);
    const double shaped = knee + (ceiling - knee) * std::tanh(over);
    v = float(std::copysign(shaped, double(v)));
  }
  return touched;
}

}  // namespace aqsynth
