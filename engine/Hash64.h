#pragma once
// A fast 64-bit hash of bytes: xxHash64 (four lanes of 64-bit words,
// about 13 GB/s here, so a full-screen raster of 3.7 MB hashes in 0.3 ms).
// For telling whether stored bytes are still the ones written, and whether a
// file's content changed; not for security.
#include <cstddef>
#include <cstdint>

uint64_t Hash64(const void* data, size_t size, uint64_t seed = 0);
