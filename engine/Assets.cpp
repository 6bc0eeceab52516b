#include "engine/Assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
std::string g_root = "assets";
}

namespace Assets {
void SetRoot(const std::string& dir) { g_root = dir; }
const std::string& Root() { return g_root; }
std::string SvgPath(const std::string& sprite) { return g_root + "/svg/" + sprite + ".svg"; }
void RequireSvg(const std::string& sprite) {
  if (sprite.empty()) return;
  std::string path = SvgPath(sprite);
  if (!std::filesystem::exists(path)) throw AssetError(path, "missing picture");
}
std::string SoundPath(const std::string& clip) {
  for (const char* ext : {".ogg", ".wav"}) {
    std::string p = g_root + "/sounds/" + clip + ext;
    if (std::filesystem::exists(p)) return p;
  }
  return g_root + "/sounds/" + clip + ".wav";
}
std::string ConfigPath(const std::string& name) { return g_root + "/config/" + name; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(path, "missing or unreadable");
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) throw AssetError(path, "read failed");
  return ss.str();
}
}  // namespace Assets
