#pragma once
// Opens the game's sound output: a MixerAudio over SDL_mixer, or silence that
// keeps the books like NullAudio, with one log line saying why:
// - nothing to play on (SoundOutputProbe) and no driver named in
//   SDL_AUDIODRIVER: nothing is opened at all, not SDL's audio, not the mixer
//   library, no audio thread ("audio: no sound card; playing silently");
// - the mixer library cannot be loaded (MixerLibrary);
// - SDL's audio or the device does not open. The failed driver is shut down
//   on a thread of its own, so the game goes on at once: SDL's ALSA driver
//   starts a hot-plug thread that sleeps 100 ms at a time, and shutting the
//   driver down waits for that sleep to end. The thread is joined when the
//   silence is destroyed (where no thread can start, it is shut down at once).
// A device that opens is logged too ("audio: dummy driver, 44100 Hz, ...").
//
// DeferredAudio calls it once the first frame is on screen. Main thread only.
#include <memory>
#include <string>

#include "engine/AudioDevice.h"
#include "engine/sdl/SoundOutputProbe.h"

struct SoundOutputChoice {
  bool driverChosen = false;  // SDL_AUDIODRIVER names one: SDL tries it, whatever the probe says
  SoundOutputProbe probe;
  std::string mixerLibrary;  // the file to load SDL_mixer from; empty: the build's own

  // Asked of the machine at the time of the call.
  static SoundOutputChoice OfThisMachine();
};

std::unique_ptr<AudioDevice> OpenSoundOutput(const SoundOutputChoice& choice);
