#pragma once
// --log empties its file before anything else runs, so it must not name a
// file the game reads or keeps: the script, or anything in the data folder
// (prefs.json, the analytics). Names are compared as canonical paths, and an
// existing file also by inode (a hard link or symlink elsewhere to one of them).
#include <string>

// Why `log` cannot be the log file, or "" when it can.
std::string LogTargetClash(const std::string& log, const std::string& script, const std::string& dataDir);
