#include "engine/sdl/SoundOutput.h"

#include <SDL.h>

#include <system_error>
#include <thread>

#include "engine/Log.h"
#include "engine/sdl/MixerAudio.h"
#include "engine/sdl/MixerLibrary.h"

namespace {
constexpr int kRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
// SDL numbers its open devices from 1, in a table of 16.
constexpr SDL_AudioDeviceID kLastDeviceId = 16;

// Silence after a driver that did not open, while that driver is shut down
// beside the game (see SoundOutput.h); in place where no thread can start (a
// web build without threads).
class SilenceAfterFailedDriver : public NullAudio {
 public:
  SilenceAfterFailedDriver() {
    try {
      m_shutdown = std::thread([] { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
    } catch (const std::system_error&) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  ~SilenceAfterFailedDriver() override {
    if (m_shutdown.joinable()) m_shutdown.join();
  }

 private:
  std::thread m_shutdown;
};

// SDL_mixer keeps the id of the device it opened to itself. No other audio
// device is open in the game, and the mixer starts its device playing, so
// it is the one device that plays.
SDL_AudioDeviceID MixerDevice() {
  for (SDL_AudioDeviceID id = 1; id <= kLastDeviceId; ++id)
    if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return id;
  return 0;
}

std::string Opened(const MixerLibrary& mix) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  mix.QuerySpec(&rate, &format, &channels);
  const char* driver = SDL_GetCurrentAudioDriver();
  return std::string(driver ? driver : "unknown") + " driver, " + std::to_string(rate) + " Hz, " +
         std::to_string(channels) + " channels";
}
}  // namespace

SoundOutputChoice SoundOutputChoice::OfThisMachine() {
  SoundOutputChoice choice;
  choice.driverChosen = SDL_getenv("SDL_AUDIODRIVER") != nullptr;
  if (!choice.driverChosen) choice.probe = SoundOutputProbe::OfThisMachine();
  return choice;
}

std::unique_ptr<AudioDevice> OpenSoundOutput(const SoundOutputChoice& choice) {
  if (!choice.driverChosen && !choice.probe.CanPlay()) {
    // No driver at all: ALSA neither prints its errors nor starts its threads.
    Log::Info("audio: no sound card; playing silently");
    return std::make_unique<NullAudio>();
  }
  std::string why;
  const MixerLibrary* mix =
      choice.mixerLibrary.empty() ? MixerLibrary::Load(why) : MixerLibrary::Load(choice.mixerLibrary, why);
  if (!mix) {
    Log::Warn("audio: cannot load SDL_mixer (" + why + "); playing silently");
    return std::make_unique<NullAudio>();
  }
  auto noDevice = [] { Log::Info(std::string("audio: no device (") + SDL_GetError() + "); playing silently"); };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    noDevice();
    return std::make_unique<NullAudio>();
  }
  if (mix->OpenAudio(kRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
    noDevice();
    return std::make_unique<SilenceAfterFailedDriver>();
  }
  const SDL_AudioDeviceID device = MixerDevice();
  Log::Info("audio: " + Opened(*mix) + (device ? "" : "; its device is not known, so it is never paused"));
  return std::make_unique<MixerAudio>(*mix, device);
}
