/*
 * Checks the log path in two ways: by canonical path, which also works for a log that does not
 * exist yet, then by device and inode, which finds links under other names. It only inspects;
 * RunApp opens the log afterwards.
 */
#include "app/LogTarget.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
bool SameFile(const struct stat& a, const std::string& path) {
  struct stat b {};
  return ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Compares whole path components, so /data2/x is not inside /data. The folder itself does not
// count either, as nothing of file is left over.
bool Inside(const fs::path& file, const fs::path& dir) {
  auto [d, f] = std::mismatch(dir.begin(), dir.end(), file.begin(), file.end());
  return d == dir.end() && f != file.end();
}
}  // namespace

std::string LogTargetClash(const std::string& log, const std::string& script, const std::string& dataDir) {
  std::error_code ec;
  const fs::path logPath = fs::weakly_canonical(log, ec);
  const fs::path dataPath = fs::weakly_canonical(dataDir, ec);
  if (Inside(logPath, dataPath)) return "--log " + log + " lies in the data folder " + dataDir;
  struct stat target {};
  if (::stat(log.c_str(), &target) != 0) return {};  // a new file: none of the game's own
  if (!script.empty() && SameFile(target, script)) return "--log " + log + " is the script " + script;
  for (auto it = fs::recursive_directory_iterator(dataDir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (SameFile(target, it->path().string()))
      return "--log " + log + " is " + it->path().string() + " of the data folder";
  return {};
}
