// The look at a sound file before the first frame: the shapes of WAV file the
// mixer plays pass, a damaged one is named with what is wrong with it.
#include <gtest/gtest.h>

#include <string>

#include "engine/Assets.h"
#include "engine/SoundFile.h"
#include "support/TestEngine.h"

namespace {

// Lowest byte first, as RIFF stores its numbers: 1000, or 0x3e8, becomes e8 03 00 00.
std::string Le32(uint32_t v) {
  return {static_cast<char>(v & 0xff), static_cast<char>(v >> 8 & 0xff), static_cast<char>(v >> 16 & 0xff),
          static_cast<char>(v >> 24)};
}
// Writes the given length even when it is not the body's, and adds no padding, so a case can claim
// more bytes than it holds.
std::string Chunk(const std::string& id, const std::string& body, uint32_t length) { return id + Le32(length) + body; }
// The honest form. RIFF chunks start at even offsets, so an odd body gets a zero byte that the
// length leaves out: "abc" has length 3 and takes 4 bytes.
std::string Chunk(const std::string& id, const std::string& body) {
  return Chunk(id, body, static_cast<uint32_t>(body.size())) + (body.size() % 2 ? std::string(1, '\0') : "");
}
// PCM, mono, 44100 Hz, 16 bits.
std::string Fmt(uint16_t format = 1, uint16_t channels = 1, uint32_t rate = 44100) {
  std::string f = {static_cast<char>(format & 0xff), static_cast<char>(format >> 8), static_cast<char>(channels & 0xff),
                   static_cast<char>(channels >> 8)};
  // The byte rate is two bytes per sample; then come the block size, 2, and the bits, 16. The
  // explicit 4 is needed because the literal holds zero bytes, at the first of which the string
  // would otherwise end.
  return f + Le32(rate) + Le32(rate * 2) + std::string("\x02\x00\x10\x00", 4);
}
// The RIFF length covers the four letters of WAVE as well as the chunks.
std::string Wav(const std::string& chunks) { return "RIFF" + Le32(static_cast<uint32_t>(chunks.size() + 4)) + "WAVE" + chunks; }

TEST(SoundFile, PlayableShapesPassAndDamageIsNamed) {
  const std::string samples(64, '\x01');
  struct Case {
    const char* what;
    std::string bytes;
    const char* problem;  // "" when it passes
  };
  // In the broken test file the letters "brok" fall where the fmt chunk's length belongs and read
  // as 0x6b6f7262, far past the end. Only the data chunk may claim more than is there: 1000 bytes
  // with 64 present passes. In the last case the LIST body starts at offset 20, and 20 +
  // 0xfffffff0 in 32 bits wraps to 4, so a sum that narrow would take the chunk as fitting.
  const Case cases[] = {
      {"plain PCM", Wav(Chunk("fmt ", Fmt()) + Chunk("data", samples)), ""},
      {"a list chunk of odd length first", Wav(Chunk("LIST", "abc") + Chunk("fmt ", Fmt()) + Chunk("data", samples)), ""},
      {"data that runs past the end", Wav(Chunk("fmt ", Fmt()) + Chunk("data", samples, 1000)), ""},
      {"an Ogg stream", "OggS" + samples, ""},
      {"the game's broken test file", "RIFF....WAVEfmt broken", "the fmt chunk runs past the end of the file"},
      {"nothing", "", "neither a WAV nor an Ogg file"},
      {"a picture", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "neither a WAV nor an Ogg file"},
      {"a RIFF of another kind", "RIFF" + Le32(4) + "AVI ", "a RIFF file but not WAVE"},
      {"no fmt chunk", Wav(Chunk("LIST", "abcd")), "no fmt chunk"},
      {"no data chunk", Wav(Chunk("fmt ", Fmt())), "no data chunk"},
      {"data before fmt", Wav(Chunk("data", samples) + Chunk("fmt ", Fmt())), "the data chunk comes before any fmt chunk"},
      {"a short fmt chunk", Wav(Chunk("fmt ", Fmt().substr(0, 14)) + Chunk("data", samples)), "the fmt chunk is too short"},
      {"format 0", Wav(Chunk("fmt ", Fmt(0)) + Chunk("data", samples)), "the fmt chunk names no format"},
      {"no channels", Wav(Chunk("fmt ", Fmt(1, 0)) + Chunk("data", samples)), "the fmt chunk has no channels"},
      {"rate 0", Wav(Chunk("fmt ", Fmt(1, 1, 0)) + Chunk("data", samples)), "the fmt chunk has no sample rate"},
      {"a chunk longer than the file", Wav(Chunk("LIST", "ab", 0xfffffff0u)), "the LIST chunk runs past the end of the file"},
  };
  for (const auto& c : cases) EXPECT_EQ(SoundFile::Problem(c.bytes), c.problem) << c.what;
}

TEST(SoundFile, EveryClipOfTheGamePassesAndAMissingOneIsNamed) {
  TestEngine t;  // the assets folder
  for (const char* clip : {"music", "coin", "touched", "ouwheep", "psiou"})
    EXPECT_NO_THROW(SoundFile::Check(Assets::SoundPath(clip))) << clip;
  // SoundPath gives a path for a clip that does not exist; the failure comes from Check, and its
  // error has to carry that same path.
  const std::string missing = Assets::SoundPath("no-such-clip");
  try {
    SoundFile::Check(missing);
    FAIL() << "a missing clip passed";
  } catch (const AssetError& e) {
    EXPECT_EQ(e.Path(), missing);
  }
}

}  // namespace
