/*
 * Assembles a complete WAV image in memory, a 44-byte header followed by the samples, and writes
 * it in one go, replacing any existing file.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace aqsynth {

namespace {

// Low byte first, as WAV requires, whatever the byte order of the host.
void Put16(std::vector<char>& out, std::uint16_t v) {
  out.push_back(char(v & 0xFF));
  out.push_back(char(v >> 8));
}

void Put32(std::vector<char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

void WavFile::WriteMono16(const std::string& path, const std::vector<float>& samples, int rate) {
  const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
  std::vector<char> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own 8 bytes of tag and length: 44 - 8 = 36.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, std::uint32_t(rate));
  Put32(out, std::uint32_t(rate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (float s : samples) {
    // Clamping before scaling keeps the result within -32767 to 32767, so the 16-bit cast cannot
    // wrap.
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(out, std::uint16_t(std::int16_t(v)));
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) throw std::runtime_error(path + ": cannot open for writing: " + std::strerror(errno));
  f.write(out.data(), std::streamsize(out.size()));
  // Closing flushes buffered data, so a late failure such as a full disk shows up in the check
  // below.
  f.close();
  if (!f) throw std::runtime_error(path + ": write failed: " + std::strerror(errno));
}

}  // namespace aqsynth
