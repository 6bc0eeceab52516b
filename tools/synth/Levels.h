#pragma once
#include <vector>

namespace aqsynth {

// Loudness measures and gain moves, in dBFS (0 dB = full scale).
struct Levels {
  static double PeakDb(const std::vector<float>& s);
  static double RmsDb(const std::vector<float>& s);
  static void Gain(std::vector<float>& s, double db);
  static void NormalisePeak(std::vector<float>& s, double targetDb);
  static void NormaliseRms(std::vector<float>& s, double targetDb);
  // Rounds off the rare peaks above `ceilingDb` smoothly instead of clipping;
  // gives how many samples it touched.
  static std::size_t SoftLimit(std::vector<float>& s, double ceilingDb);
};

}  // namespace aqsynth
