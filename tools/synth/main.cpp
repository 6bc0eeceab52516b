// aq-synth: makes the game's music and sound cues from scratch, the same
// bytes on every run, as 16-bit mono WAV files.
//
//   aq-synth OUTDIR      writes music.wav coin.wav ouwheep.wav touched.wav psiou.wav
//
// tools/synth/make-sounds runs it and keeps the music as Ogg Vorbis.
#include <cstdio>
#include <exception>
#include <functional>
#include <string>

#include "Cues.h"
#include "Levels.h"
#include "Music.h"
#include "WavFile.h"

using namespace aqsynth;

namespace {

// The cues are played with a volume scale on top, so they leave headroom;
// the music sits well under them.
constexpr double kCuePeakDb = -6.0;
constexpr double kMusicRmsDb = -14.0;
constexpr double kMusicCeilingDb = -1.0;
constexpr int kCueRate = 44100;
constexpr int kMusicRate = 22050;  // mono 22 kHz keeps the loop near 1 MB

void Report(const std::string& path, const Buffer& b, int rate) {
  std::printf("%-28s %6.3f s  peak %6.2f dBFS  rms %6.2f dBFS\n", path.c_str(), double(b.size()) / rate,
              Levels::PeakDb(b), Levels::RmsDb(b));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: aq-synth OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  try {
    Buffer music = MakeMusic(kMusicRate);
    Levels::NormaliseRms(music, kMusicRmsDb);
    const double rawPeak = Levels::PeakDb(music);
    const std::size_t limited = Levels::SoftLimit(music, kMusicCeilingDb);
    std::printf("music: peak before limiting %.2f dBFS, %zu of %zu samples rounded off\n", rawPeak, limited,
                music.size());
    WavFile::WriteMono16(dir + "/music.wav", music, kMusicRate);
    Report(dir + "/music.wav", music, kMusicRate);

    const struct {
      const char* name;
      std::function<Buffer(int)> make;
    } cues[] = {{"coin.wav", MakeCoin}, {"ouwheep.wav", MakeOuWheep}, {"touched.wav", MakeTouched}, {"psiou.wav", MakePsiou}};
    for (const auto& cue : cues) {
      Buffer b = cue.make(kCueRate);
      Levels::NormalisePeak(b, kCuePeakDb);
      const std::string path = dir + "/" + cue.name;
      WavFile::WriteMono16(path, b, kCueRate);
      Report(path, b, kCueRate);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "aq-synth: %s\n", e.what());
    return 1;
  }
  return 0;
}
