/*
 * Builds the table of SDL_mixer functions the game calls, from a library opened at run time or
 * from the linked one. One list of entries serves both builds: a macro either looks each name up
 * or takes its address. A table is handed out only once it is complete, and it stays valid for the
 * life of the process.
 */
#include "engine/sdl/MixerLibrary.h"

#include <SDL.h>

#include <map>

// Set by CMake: AQ_LAZY_MIXER, and for a lazy build AQ_MIXER_FILE (where CMake
// found the library) and AQ_MIXER_SONAME (its soname, found through the
// loader's search path where the first is gone).
#ifndef AQ_LAZY_MIXER
#define AQ_LAZY_MIXER 0
#endif

namespace {

#if AQ_LAZY_MIXER
template <class Function>
bool Find(void* library, const char* name, Function& entry, std::string& why) {
  entry = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
  if (!entry) why = std::string("it has no ") + name;
  return entry != nullptr;
}
#define AQ_MIXER_ENTRY(name) Find(library, "Mix_" #name, t.name, why)
#else
// The comma expression yields true, so the linked form fits the same `&&` chain as the lookup.
#define AQ_MIXER_ENTRY(name) (t.name = &Mix_##name, true)
#endif

// Fills every entry of the table; false (and `why`) at the first one missing.
bool Fill(MixerLibrary& t, [[maybe_unused]] void* library, [[maybe_unused]] std::string& why) {
  return AQ_MIXER_ENTRY(OpenAudio) && AQ_MIXER_ENTRY(CloseAudio) && AQ_MIXER_ENTRY(QuerySpec) &&
         AQ_MIXER_ENTRY(AllocateChannels) && AQ_MIXER_ENTRY(ReserveChannels) && AQ_MIXER_ENTRY(LoadWAV_RW) &&
         AQ_MIXER_ENTRY(FreeChunk) && AQ_MIXER_ENTRY(PlayChannel) && AQ_MIXER_ENTRY(Volume) &&
         AQ_MIXER_ENTRY(MasterVolume) && AQ_MIXER_ENTRY(HaltChannel) && AQ_MIXER_ENTRY(Playing) &&
         AQ_MIXER_ENTRY(LoadMUS_RW) && AQ_MIXER_ENTRY(FreeMusic) && AQ_MIXER_ENTRY(PlayMusic) &&
         AQ_MIXER_ENTRY(VolumeMusic) && AQ_MIXER_ENTRY(HaltMusic) && AQ_MIXER_ENTRY(PlayingMusic);
}
#undef AQ_MIXER_ENTRY

}  // namespace

bool MixerLibrary::LoadedAtRunTime() { return AQ_LAZY_MIXER; }

#if AQ_LAZY_MIXER

const MixerLibrary* MixerLibrary::Load(const std::string& file, std::string& why) {
  static std::map<std::string, MixerLibrary> loaded;
  // Only successes are remembered, so a file that failed is tried again on the next call.
  if (auto it = loaded.find(file); it != loaded.end()) return &it->second;
  void* library = SDL_LoadObject(file.c_str());
  if (!library) {
    why = SDL_GetError();  // names the file
    return nullptr;
  }
  MixerLibrary t{};
  std::string missing;
  if (!Fill(t, library, missing)) {
    // The half-filled table is dropped here, so nothing keeps a pointer into the library being
    // unloaded.
    SDL_UnloadObject(library);
    why = file + ": " + missing;
    return nullptr;
  }
  // Map nodes do not move, so pointers returned earlier survive when another file is added.
  return &loaded.emplace(file, t).first->second;
}

const MixerLibrary* MixerLibrary::Load(std::string& why) {
  std::string first;
  if (const MixerLibrary* t = Load(AQ_MIXER_FILE, first)) return t;
  if (const MixerLibrary* t = Load(AQ_MIXER_SONAME, why)) return t;
  // Both reasons are reported, the build's own path first; if the soname loads, the first failure
  // is dropped.
  why = first + "; " + why;
  return nullptr;
}

#else

const MixerLibrary* MixerLibrary::Load(std::string& why) {
  static const MixerLibrary linked = [&why] {
    MixerLibrary t{};
    Fill(t, nullptr, why);
    return t;
  }();
  return &linked;
}

// The functions are already linked in, so the file name has no effect.
const MixerLibrary* MixerLibrary::Load(const std::string&, std::string& why) { return Load(why); }

#endif
