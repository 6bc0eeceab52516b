/*
 * Turns a filter type, frequency and Q into normalised coefficients, then runs samples through
 * them one at a time. Retuning replaces the coefficients but keeps the stored inputs and outputs,
 * so a sweep carries on without a restart.
 */
#pragma once
#include <cmath>

namespace aqsynth {

// Second-order filter (RBJ cookbook forms); cheap enough to retune per sample
// for the swept noise of the water cue.
class Biquad {
 public:
  enum class Type { Lowpass, Highpass, Bandpass };

  // Needs freq between 0 and rate / 2, and q above 0.
  void Set(Type type, double rate, double freq, double q) {
    const double w = 2.0 * 3.14159265358979323846 * freq / rate;
    const double cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (type) {
      case Type::Lowpass: b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2; break;
      case Type::Highpass: b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2; break;
      case Type::Bandpass: b0 = alpha, b1 = 0, b2 = -alpha; break;
    }
    const double a0 = 1 + alpha;
    m_b0 = b0 / a0, m_b1 = b1 / a0, m_b2 = b2 / a0;
    m_a1 = -2 * cw / a0, m_a2 = (1 - alpha) / a0;
  }

  float Process(float x) {
    const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    // The older values shift first; otherwise both history slots would end up holding the newest
    // sample.
    m_x2 = m_x1, m_x1 = x, m_y2 = m_y1, m_y1 = y;
    return float(y);
  }

 private:
  double m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
  double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

}  // namespace aqsynth
