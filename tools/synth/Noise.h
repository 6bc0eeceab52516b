#pragma once
#include <cstdint>

namespace aqsynth {

// A tiny seeded generator, so every run writes the same bytes on any machine
// (std::uniform_real_distribution is not specified bit for bit).
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 1u) {}
  // Uniform in [-1, 1).
  float Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return float(m_state >> 8) / float(1u << 23) - 1.0f;
  }
  // Uniform in [0, 1).
  float Unit() { return 0.5f * (Next() + 1.0f); }

 private:
  std::uint32_t m_state;
};

}  // namespace aqsynth
