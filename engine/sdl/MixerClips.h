#pragma once
// The clips of an open SDL_mixer, made on first use and kept: a cue decoded
// whole into a chunk, a streamed clip (the long music loop) opened as the
// mixer's music over its file, which is decoded a little at a time as it
// plays and never held whole. Throws AssetError naming the file for a clip
// that is missing or does not decode.
//
// Lifecycle: made once the mixer is open; everything is freed with the store,
// which must go before the mixer closes. Main thread only.
#include <SDL.h>

#include <map>
#include <string>

#include "engine/sdl/MixerLibrary.h"

class MixerClips {
 public:
  explicit MixerClips(const MixerLibrary& mix) : m_mix(mix) {}
  ~MixerClips();
  MixerClips(const MixerClips&) = delete;
  MixerClips& operator=(const MixerClips&) = delete;

  Mix_Chunk* Chunk(const std::string& clip);
  Mix_Music* Stream(const std::string& clip);

 private:
  struct Streamed {
    Mix_Music* music;
    SDL_RWops* file;  // read by the mixer as the music plays; closed after it
  };

  const MixerLibrary& m_mix;
  std::map<std::string, Mix_Chunk*> m_chunks;
  std::map<std::string, Streamed> m_streams;
};
