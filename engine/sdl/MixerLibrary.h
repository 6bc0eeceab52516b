#pragma once
// The SDL_mixer functions the game's sound calls, as a table filled once.
//
// libSDL2_mixer pulls some forty decoder libraries in (FluidSynth, GLib,
// JACK, libsndfile, FLAC, Vorbis, Opus, mpg123, ModPlug, ...). Linked into
// the game, every start would load and relocate them and keep several MiB of
// them resident, sound card or not. So where the build says so (CMake's
// AQ_LAZY_MIXER, on by default on Linux) the library is loaded at run time
// with SDL_LoadObject, only when the sound output really opens, and the
// table is filled with SDL_LoadFunction; otherwise (a static web build) the
// library is linked and the table holds the linked functions. Nothing but
// MixerLibrary.cpp knows which.
//
// Lifecycle: a file's table is made on its first Load that succeeds and kept
// until the process ends; the library is never unloaded (chunks and music
// made by it may outlive any one user). Main thread only.
#include <SDL_mixer.h>

#include <string>

struct MixerLibrary {
  decltype(&Mix_OpenAudio) OpenAudio;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_QuerySpec) QuerySpec;
  decltype(&Mix_AllocateChannels) AllocateChannels;
  decltype(&Mix_ReserveChannels) ReserveChannels;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_PlayChannel) PlayChannel;
  decltype(&Mix_Volume) Volume;
  decltype(&Mix_MasterVolume) MasterVolume;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_Playing) Playing;
  decltype(&Mix_LoadMUS_RW) LoadMUS_RW;
  decltype(&Mix_FreeMusic) FreeMusic;
  decltype(&Mix_PlayMusic) PlayMusic;
  decltype(&Mix_VolumeMusic) VolumeMusic;
  decltype(&Mix_HaltMusic) HaltMusic;
  decltype(&Mix_PlayingMusic) PlayingMusic;

  // The build's own SDL_mixer: loaded from the file CMake found, else by its
  // soname. Null, with the reason in `why`, when it cannot be loaded or lacks
  // a function.
  static const MixerLibrary* Load(std::string& why);
  // The same from the given file. A build that links SDL_mixer has no file
  // to choose and returns its own table.
  static const MixerLibrary* Load(const std::string& file, std::string& why);
  // Whether this build loads SDL_mixer at run time.
  static bool LoadedAtRunTime();
};
