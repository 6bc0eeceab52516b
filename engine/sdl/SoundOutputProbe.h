#pragma once
// Whether this machine has anything to play sound on, asked without opening
// an audio driver: a PCM device under /dev/snd (ALSA), or a PulseAudio or
// PipeWire server to talk to. With neither, ALSA could only fail, and it does
// so noisily (its errors go straight to stderr) and slowly (SDL then waits on
// its hot-plug thread before another driver may start).
//
// Only a Linux desktop is asked; elsewhere (Android's AAudio or OpenSL ES,
// other systems) sound is taken to be there and SDL finds out.
struct SoundOutputProbe {
  bool soundCard = true;
  bool soundServer = true;

  bool CanPlay() const { return soundCard || soundServer; }

  static SoundOutputProbe OfThisMachine();
};
