/*
 * Judges from environment variables and file names alone whether sound could play, opening no
 * device and contacting no server.
 */
#include "engine/sdl/SoundOutputProbe.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

#if defined(__linux__) && !defined(__ANDROID__)
namespace {
// A PCM device node ("pcmC0D0p" and the like) in `dir`.
bool HasPcmDevice(const fs::path& dir) {
  std::error_code ec;
  // A missing or unreadable directory sets ec, which ends the loop without throwing and counts as
  // no card.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind("pcm", 0) == 0) return true;
  return false;
}

bool HasSoundServer() {
  // A non-empty value settles it, whether or not a server answers there.
  if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  std::error_code ec;
  // With /run/user/1000 this tries /run/user/1000/pulse/native, then /run/user/1000/pipewire-0; an
  // error counts as absent.
  return fs::exists(fs::path(runtime) / "pulse" / "native", ec) || fs::exists(fs::path(runtime) / "pipewire-0", ec);
}
}  // namespace
#endif

SoundOutputProbe SoundOutputProbe::OfThisMachine() {
  SoundOutputProbe probe;
#if defined(__linux__) && !defined(__ANDROID__)
  probe.soundCard = HasPcmDevice("/dev/snd");
  probe.soundServer = HasSoundServer();
#endif
  return probe;
}
