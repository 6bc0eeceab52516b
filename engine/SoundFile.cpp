/*
 * Judges from its headers whether a sound file could play, decoding no samples. Check reads the
 * file and passes it to Problem, which picks the format by the first four bytes; RIFF data then
 * goes through the chunk walk in WavProblem. Each step answers with a reason, and an empty string
 * means no problem was found.
 */
#include "engine/SoundFile.h"

#include <cstdint>

#include "engine/Assets.h"

namespace {
constexpr size_t kChunkHeader = 8;  // four-letter id, 32-bit little-endian length
constexpr size_t kRiffHeader = 12;  // "RIFF", length, "WAVE"
constexpr size_t kFmtMinimum = 16;  // format, channels, rate, byte rate, block align, bits

// The caller must know that four bytes from `at` lie inside b. Going through unsigned char keeps
// bytes above 127 from turning negative: hex 44 AC 00 00 gives 68 + 172 * 256 = 44100.
uint32_t Le32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

uint16_t Le16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// "fmt " -> "fmt", for messages.
std::string ChunkName(std::string_view id) { return std::string(id.substr(0, id.find_last_not_of(' ') + 1)); }

std::string FmtProblem(std::string_view fmt) {
  if (Le16(fmt, 0) == 0) return "the fmt chunk names no format";
  if (Le16(fmt, 2) == 0) return "the fmt chunk has no channels";
  if (Le32(fmt, 4) == 0) return "the fmt chunk has no sample rate";
  return {};
}

std::string WavProblem(std::string_view b) {
  if (b.size() < kRiffHeader || b.substr(8, 4) != "WAVE") return "a RIFF file but not WAVE";
  bool fmt = false;
  for (size_t at = kRiffHeader; at + kChunkHeader <= b.size();) {
    const std::string_view id = b.substr(at, 4);
    const uint64_t length = Le32(b, at + 4);
    const size_t body = at + kChunkHeader;
    // Tested before the bounds check below, so a data length past the end is accepted. Chunks
    // after data are not looked at.
    if (id == "data") return fmt ? std::string() : "the data chunk comes before any fmt chunk";
    if (body + length > b.size()) return "the " + ChunkName(id) + " chunk runs past the end of the file";
    if (id == "fmt ") {
      if (length < kFmtMinimum) return "the fmt chunk is too short";
      if (std::string problem = FmtProblem(b.substr(body, kFmtMinimum)); !problem.empty()) return problem;
      fmt = true;
    }
    // A 5-byte body at 44 ends at 49, so the next chunk starts at 50.
    at = body + static_cast<size_t>(length) + (length & 1);  // chunks are padded to an even length
  }
  return fmt ? "no data chunk" : "no fmt chunk";
}
}  // namespace

namespace SoundFile {

std::string Problem(std::string_view bytes) {
  if (bytes.substr(0, 4) == "RIFF") return WavProblem(bytes);
  if (bytes.substr(0, 4) == "OggS") return {};
  return "neither a WAV nor an Ogg file";
}

void Check(const std::string& path) {
  if (std::string problem = Problem(Assets::ReadFile(path)); !problem.empty())
    throw AssetError(path, "broken sound: " + problem);
}

}  // namespace SoundFile
