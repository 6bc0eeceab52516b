/*
 * Judges a path the player named for output before anything is written to it. The path is first
 * compared by name in canonical form, which works even for a file that does not exist yet. Only an
 * existing file goes on to the comparisons by device and inode, and the first clash found supplies
 * the message.
 */
#include "app/OutputTarget.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
bool SameFile(const struct stat& a, const std::string& path) {
  struct stat b {};
  return ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool Inside(const fs::path& file, const fs::path& dir) {
  // The walk goes component by component, not by characters: with dir /a/data, the file /a/data/x
  // is inside, while /a/database and /a/data itself are not.
  auto [d, f] = std::mismatch(dir.begin(), dir.end(), file.begin(), file.end());
  return d == dir.end() && f != file.end();
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// A file of the data folder the game keeps: the store with its lock,
// temporaries and corrupt copies, and the analytics.
bool Kept(const std::string& name) {
  // The dot in the prefix matters: prefs.json.tmp.12.0 is kept, prefs.json5 is not.
  return name == "prefs.json" || StartsWith(name, "prefs.json.") || name == "analytics.jsonl" ||
         StartsWith(name, "analytics.jsonl.");
}
}  // namespace

std::string OutputTargetClash(const std::string& what, const std::string& path, const std::string& script,
                              const std::string& dataDir, bool wholeDataFolder) {
  const std::string said = what + " " + path;
  std::error_code ec;
  const fs::path target = fs::weakly_canonical(path, ec);
  const fs::path data = fs::weakly_canonical(dataDir, ec);
  if (wholeDataFolder && Inside(target, data)) return said + " lies in the data folder " + dataDir;
  // Requires the data folder as direct parent, so prefs.json in a subfolder passes this test.
  if (!wholeDataFolder && target.parent_path() == data && Kept(target.filename().string()))
    return said + " is " + (fs::path(dataDir) / target.filename()).string() + ", kept by the game";
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};  // a new file: none of the game's own
  if (S_ISDIR(st.st_mode)) return said + " is a folder";
  if (!script.empty() && SameFile(st, script)) return said + " is the script " + script;
  if (wholeDataFolder) {
    for (auto it = fs::recursive_directory_iterator(dataDir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (SameFile(st, it->path().string())) return said + " is " + it->path().string() + " of the data folder";
    return {};
  }
  // Catches a hard link under another name or in another folder, which the name test above lets
  // through.
  for (auto it = fs::directory_iterator(dataDir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (Kept(it->path().filename().string()) && SameFile(st, it->path().string()))
      return said + " is " + it->path().string() + ", kept by the game";
  return {};
}
