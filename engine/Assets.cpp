/*
 * Builds the paths of the game's data files from two process-wide folders and reads files whole,
 * turning failures into AssetError. Each path is put together when asked for, so a later change of
 * folder does not alter one already handed out.
 */
#include "engine/Assets.h"

#include <filesystem>

#include "engine/FileRead.h"

namespace {
std::string g_root = "assets";
std::string g_builtRoot;
// 16 shifted left by 20 bits is 16,777,216 bytes, or 16 MiB.
constexpr size_t kMaxAsset = size_t{16} << 20;  // a picture is a few KiB
}

namespace Assets {
void SetRoot(const std::string& dir) { g_root = dir; }
const std::string& Root() { return g_root; }
void SetBuiltRoot(const std::string& dir) { g_builtRoot = dir; }
const std::string& BuiltRoot() { return g_builtRoot; }
std::string SvgPath(const std::string& sprite) { return g_root + "/svg/" + sprite + ".svg"; }
void RequireSvg(const std::string& sprite) {
  if (sprite.empty()) return;
  std::string path = SvgPath(sprite);
  if (!std::filesystem::exists(path)) throw AssetError(path, "missing picture");
}
std::string SoundPath(const std::string& clip) {
  for (const char* ext : kSoundExtensions)
    for (const std::string* dir : {&g_builtRoot, &g_root}) {
      // An unset folder would otherwise give a path from the filesystem root, /sounds/NAME.wav.
      if (dir->empty()) continue;
      std::string p = *dir + "/sounds/" + clip + ext;
      if (std::filesystem::exists(p)) return p;
    }
  // With no file found a path still comes back, so a result does not prove the sound exists.
  return g_root + "/sounds/" + clip + ".wav";
}
std::string ConfigPath(const std::string& name) { return g_root + "/config/" + name; }

std::string ReadFile(const std::string& path) {
  std::string text, why;
  switch (FileRead::Regular(path, kMaxAsset, text, why)) {
    case FileRead::Result::Ok:
      return text;
    case FileRead::Result::Missing:
      throw AssetError(path, "missing");
    case FileRead::Result::Failed:
      break;
  }
  throw AssetError(path, "unreadable (" + why + ")");
}
}  // namespace Assets
