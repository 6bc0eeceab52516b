#pragma once
// The game's one seedable generator (--seed). Our own algorithm
// (xoshiro128**), so a seed gives the same game on every machine.
#include <cstdint>

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // Uniform integer in [a, b); a when b <= a.
  int Range(int a, int b);
  // Uniform float in [a, b].
  float Range(float a, float b);
  float Value() { return Range(0.f, 1.f); }

 private:
  uint32_t m_s[4];
};
