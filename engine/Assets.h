#pragma once
// Where the game's data files live, and the error for a missing or broken one.
// The assets folder is chosen once at start-up (--assets, the folder beside the
// executable, or the source tree's).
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
void SetRoot(const std::string& dir);
const std::string& Root();
std::string SvgPath(const std::string& sprite);    // Root/svg/NAME.svg
// Throws AssetError when the picture's file is missing ("" needs none).
void RequireSvg(const std::string& sprite);
std::string SoundPath(const std::string& clip);    // Root/sounds/NAME.(ogg|wav), the one that exists
std::string ConfigPath(const std::string& name);   // Root/config/NAME
// Reads a whole file; throws AssetError naming the path when it can't.
std::string ReadFile(const std::string& path);
}  // namespace Assets
