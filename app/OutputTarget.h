#pragma once
// The files the game writes on the player's word (--log, --screenshot,
// --export-progress, a script's screenshot and dump) are judged before the run
// starts, so none of them takes a file the game reads or keeps:
//   - the script;
//   - the files the game keeps in the data folder: the store prefs.json with
//     its lock, temporaries and corrupt copies ("prefs.json.*"), and the
//     analytics ("analytics.jsonl"). A backup of the progress there
//     (progress-backup-*.json) may be written;
//   - for --log, which empties its file before anything else runs, nothing
//     in the data folder at all.
// A folder is refused as well. Names are compared as canonical paths (through
// symlinks), and an existing file also by inode (a hard link elsewhere).
// What cannot be judged until it is written (a FIFO's reader, a full disk) is
// engine/OutputFile's.
#include <string>

// Why `what` (the flag, or "SCRIPT:LINE: dump") cannot write `path`, or ""
// when it can. `wholeDataFolder`: nothing in the data folder may be written.
std::string OutputTargetClash(const std::string& what, const std::string& path, const std::string& script,
                              const std::string& dataDir, bool wholeDataFolder);
