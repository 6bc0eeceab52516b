#pragma once
// The simulated network's own generator (SplitMix64): the same seed gives the
// same fills and latencies on every machine and library, which the standard
// distributions do not promise.
#include <cstdint>

class AdNetworkRandom {
 public:
  explicit AdNetworkRandom(uint64_t seed = 1) : m_state(seed) {}

  uint64_t NextU64() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [0, 1), from the top 53 bits.
  double NextDouble() { return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  uint64_t m_state;
};
