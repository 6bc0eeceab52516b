/*
 * Expands one 64-bit seed into four words of state and draws from them; both Range overloads go
 * through NextU32, so each call moves the sequence on for every later caller.
 */
#include "engine/Random.h"

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t v, int k) { return (v << k) | (v >> (32 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix(x), b = SplitMix(x);
  m_s[0] = static_cast<uint32_t>(a);
  m_s[1] = static_cast<uint32_t>(a >> 32);
  m_s[2] = static_cast<uint32_t>(b);
  m_s[3] = static_cast<uint32_t>(b >> 32);
  // The state is only shifted, rotated and xored, so four zero words would stay zero and every
  // draw would be 0.
  if ((m_s[0] | m_s[1] | m_s[2] | m_s[3]) == 0) m_s[0] = 1;
}

uint32_t Random::NextU32() {
  uint32_t result = Rotl(m_s[1] * 5, 7) * 9;
  uint32_t t = m_s[1] << 9;
  m_s[2] ^= m_s[0];
  m_s[3] ^= m_s[1];
  m_s[1] ^= m_s[2];
  m_s[0] ^= m_s[3];
  m_s[2] ^= t;
  m_s[3] = Rotl(m_s[3], 11);
  return result;
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Widened first, since b - a can overflow int. Range(0, 6) has span 6 and limit 4294967292, so
  // the top four draws are thrown back.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Rejection keeps the draw unbiased.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t v;
  do v = NextU32();
  while (v >= limit);
  return static_cast<int>(a + static_cast<int64_t>(v % span));
}

float Random::Range(float a, float b) {
  // 24 random bits over [0, 1], both ends included.
  float t = static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
  return a + (b - a) * t;
}
