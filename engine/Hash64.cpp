/*
 * Hashes a byte range in three stages: 32-byte stripes through four lanes, then the remaining
 * bytes, then a final mix. Round is the step shared by the lanes and the 8-byte tail words, and
 * Merge folds a finished lane into the result. Constants, rotations and the order of steps all
 * shape the value, so changing any of them invalidates hashes stored earlier.
 */
#include "engine/Hash64.h"

#include <bit>
#include <cstring>

namespace {
constexpr uint64_t kP1 = 0x9E3779B185EBCA87ULL;
constexpr uint64_t kP2 = 0xC2B2AE3D27D4EB4FULL;
constexpr uint64_t kP3 = 0x165667B19E3779F9ULL;
constexpr uint64_t kP4 = 0x85EBCA77C2B2AE63ULL;
constexpr uint64_t kP5 = 0x27D4EB2F165667C5ULL;

// Words are read little-endian, so a hash means the same on every machine.
uint64_t Read64(const unsigned char* p) {
  // Copied with memcpy because p may have any alignment.
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

uint64_t Read32(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}

uint64_t Round(uint64_t acc, uint64_t input) { return std::rotl(acc + input * kP2, 31) * kP1; }
uint64_t Merge(uint64_t acc, uint64_t lane) { return (acc ^ Round(0, lane)) * kP1 + kP4; }
}  // namespace

uint64_t Hash64(const void* data, size_t size, uint64_t seed) {
  const auto* p = static_cast<const unsigned char*>(data);
  const unsigned char* const end = p + size;
  uint64_t h;
  if (size >= 32) {
    uint64_t a = seed + kP1 + kP2, b = seed + kP2, c = seed, d = seed - kP1;
    // Comparing the distance left, rather than p + 32 with end, never forms a pointer beyond the
    // buffer.
    for (; end - p >= 32; p += 32) {
      a = Round(a, Read64(p));
      b = Round(b, Read64(p + 8));
      c = Round(c, Read64(p + 16));
      d = Round(d, Read64(p + 24));
    }
    h = std::rotl(a, 1) + std::rotl(b, 7) + std::rotl(c, 12) + std::rotl(d, 18);
    h = Merge(Merge(Merge(Merge(h, a), b), c), d);
  } else {
    // Inputs under 32 bytes skip the lanes; an empty one reads no data and its hash depends on the
    // seed alone.
    h = seed + kP5;
  }
  // The tail goes in by falling width: of 45 bytes, 32 went through the lanes, and the other 13
  // are taken as 8, 4 and 1.
  h += static_cast<uint64_t>(size);
  for (; end - p >= 8; p += 8) h = std::rotl(h ^ Round(0, Read64(p)), 27) * kP1 + kP4;
  if (end - p >= 4) {
    h = std::rotl(h ^ (Read32(p) * kP1), 23) * kP2 + kP3;
    p += 4;
  }
  for (; p < end; ++p) h = std::rotl(h ^ (*p * kP5), 11) * kP1;
  // Multiplication carries changes only towards higher bits; the shifts bring them back down, so
  // the low bits depend on the whole state too.
  h ^= h >> 33;
  h *= kP2;
  h ^= h >> 29;
  h *= kP3;
  h ^= h >> 32;
  return h;
}
