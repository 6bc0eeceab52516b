#pragma once
#include <string>
#include <vector>

namespace aqsynth {

// Writes 16-bit PCM mono WAV files.
class WavFile {
 public:
  // Samples in [-1, 1]; anything beyond is clamped. Throws std::runtime_error
  // naming the file when it cannot be written.
  static void WriteMono16(const std::string& path, const std::vector<float>& samples, int rate);
};

}  // namespace aqsynth
