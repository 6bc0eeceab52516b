#include "engine/sdl/MixerClips.h"

#include "engine/Assets.h"
#include "engine/Log.h"

namespace {
AssetError Broken(const std::string& path) {
  return AssetError(path, std::string("missing or broken sound: ") + SDL_GetError());
}
}  // namespace

MixerClips::~MixerClips() {
  for (auto& [clip, chunk] : m_chunks) m_mix.FreeChunk(chunk);
  for (auto& [clip, stream] : m_streams) {
    m_mix.FreeMusic(stream.music);
    SDL_RWclose(stream.file);
  }
}

Mix_Chunk* MixerClips::Chunk(const std::string& clip) {
  if (auto it = m_chunks.find(clip); it != m_chunks.end()) return it->second;
  const std::string path = Assets::SoundPath(clip);
  // Read here (a regular file of bounded size) and decoded from memory: the
  // mixer's own file reader leaks its handle on a file too short to decode.
  const std::string bytes = Assets::ReadFile(path);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = rw ? m_mix.LoadWAV_RW(rw, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!chunk) throw Broken(path);
  return m_chunks[clip] = chunk;
}

Mix_Music* MixerClips::Stream(const std::string& clip) {
  if (auto it = m_streams.find(clip); it != m_streams.end()) return it->second.music;
  const std::string path = Assets::SoundPath(clip);
  // The file is ours to close, whether the mixer takes it or not.
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  Mix_Music* music = file ? m_mix.LoadMUS_RW(file, 0) : nullptr;
  if (!music) {
    if (file) SDL_RWclose(file);
    throw Broken(path);
  }
  m_streams[clip] = {music, file};
  Log::Info("stream: " + clip + " from " + path);
  return music;
}
