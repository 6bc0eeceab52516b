#pragma once
// The player's progress as a file of its own, to carry to another machine or
// keep as a backup: a JSON object of the progress keys of the preferences
// store and nothing else (no switches, no timers), each an integer:
//   "best_passed_<pack>"   the highest level passed in the pack (World)
//   the pack's older record, where it has one ("best_level_passed")
//   "moves_<pack>_<level>" the fewest moves the level was passed in (BoardTools)
//   "hints_<pack>_<level>" the fewest hints a pass of the level took
//   "perfect_<pack>_<level>" 1 once the level was passed with no hint in the
//                          fewest moves possible
//   "catalogue_version"    the level catalogue the records are of
//                          (game/levels/CatalogueVersion.h; none: 1)
// e.g. {"best_passed_beginner": 41, "best_passed_medium": 3}.
//
// Bringing a file in never undoes progress: each key keeps the better of the
// two records, the higher for the levels passed and a perfect pass, the lower
// for moves and hints (fewer is the better record). A file is taken whole or
// not at all: anything but an object of known keys to integers of 0 or more
// refuses it, and so does more levels passed than the pack has, or a perfect
// pass other than 0 or 1.
//
// The records of a level (moves, hints, perfect) are of the catalogue the
// file names: a file of another version, or whose version is no whole number
// from 1 (an error naming the file and the key), is read with its levels
// passed and without those records, and the log says so. A file written
// carries the version of what it was written from (the program's, for a
// store this game keeps; 1 for a store on disk without one).
//
// Reading and writing follow the store: a file is read at most 1 MiB, only a
// regular one (engine/FileRead), and written so that no reader ever sees it
// half-written, or through when it is a device or a FIFO (engine/OutputFile).
// Main thread only.
#include <map>
#include <string>

class Prefs;

namespace ProgressFile {

using Entries = std::map<std::string, int>;

// Why `key` = `value` is not an entry of a progress file; "" when it is.
std::string EntryError(const std::string& key, int value);

// The progress among a store's values (the entries EntryError accepts).
Entries Of(const Entries& values);

// The file's text for `progress`: one key a line, in key order.
std::string Text(const Entries& progress);

// Reads the file at `path` into `out`, without its "catalogue_version" and,
// when that is not this game's, without its per-level records (logged);
// false with the reason in `why`, which names the file ("PATH: not valid JSON").
bool Read(const std::string& path, Entries& out, std::string& why);

// The entries of `incoming` that better what `stored` holds, with the value
// to store: what an import writes.
Entries Gains(const Entries& stored, const Entries& incoming);

// The values of the store in `dataDir` (its prefs.json) as they are on disk,
// read without changing anything there; none when nothing was saved yet.
// With "catalogue_version" as it is there (1 when it has none; the program's,
// its per-level records left out, when it is not a version: logged).
// False with `why` naming the file when it cannot be read or is corrupt.
bool Stored(const std::string& dataDir, Entries& out, std::string& why);

// Writes the progress among `values` to `path`; false with `why` naming the file.
bool Write(const Entries& values, const std::string& path, std::string& why);

// Saves the gains of `incoming` over `prefs` in one write. The number of
// keys that changed, or -1 when the store could not be written.
int Merge(Prefs& prefs, const Entries& incoming);

// A backup beside the store: writes the progress of `prefs` to
// DATADIR/progress-backup-DATE.json (DATE as "2026-12-24") and returns that
// path; "" with `why` when it cannot be written or DATE is not a date.
std::string ExportProgressBackup(const Prefs& prefs, const std::string& dataDir, const std::string& date,
                                 std::string& why);

}  // namespace ProgressFile
