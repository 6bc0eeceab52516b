#pragma once
// Where the game's data files live, and the error for a missing or broken one.
// The assets folder is chosen once at start-up (--assets, the folder beside the
// executable, or the source tree's). A desktop build also writes sounds of its
// own (the music as WAV, made by the synth at build time) into a folder beside
// the game, looked in before the assets folder for sounds.
#include <stdexcept>
#include <string>

class AssetError : public std::runtime_error {
 public:
  AssetError(const std::string& path, const std::string& why)
      : std::runtime_error(path + ": " + why), m_path(path) {}
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

namespace Assets {
// The desktop streams WAV before Ogg: decoding Vorbis is most of what the
// audio thread does while the music plays. The browser takes the Ogg, the
// tenth of the bytes to download; the site ships the music in one form only.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kSoundExtensions[] = {".ogg", ".wav"};
#else
inline constexpr const char* kSoundExtensions[] = {".wav", ".ogg"};
#endif
void SetRoot(const std::string& dir);
const std::string& Root();
void SetBuiltRoot(const std::string& dir);  // the build's own sounds in DIR/sounds; "" for none
const std::string& BuiltRoot();
std::string SvgPath(const std::string& sprite);    // Root/svg/NAME.svg
// Throws AssetError when the picture's file is missing ("" needs none).
void RequireSvg(const std::string& sprite);
// BuiltRoot/sounds or Root/sounds, NAME.wav or NAME.ogg, the first that exists
// in the order of kSoundExtensions (each extension looked for in both folders).
std::string SoundPath(const std::string& clip);
std::string ConfigPath(const std::string& name);   // Root/config/NAME
// Reads a whole file; throws AssetError naming the path when it can't.
std::string ReadFile(const std::string& path);
}  // namespace Assets
