#pragma once
// The preferences store: integers by key, kept in one JSON file "prefs.json"
// (an object of key -> integer) in the data directory.
//
// Lifecycle: Open(dir) once at start-up reads the file. Every SetInt or
// DeleteKey saves at once: under an advisory lock (flock on prefs.json.lock)
// the file is read again and merged with this store's changes, then written
// atomically (a new temporary file of a unique name in the same directory,
// written, fsync'ed, renamed over the old one, the directory fsync'ed), so a
// crash at any moment leaves the old or the new file.
//
// Several games on one data directory: progress keys merge so that no game
// ever undoes another's progress, levels passed ("best_passed_*") by maximum
// and best-moves records ("moves_*", fewer is better) by minimum; other keys
// take the value written last; keys this store never changed follow the file.
//
// A corrupt or unreadable file (not a regular file, larger than 1 MiB, not an
// object of key -> 32-bit integer, trailing bytes) is moved aside as
// "prefs.json.corrupt-<unix time>[-N]" (never over an earlier one) with a
// warning, and play goes on from defaults. When it cannot be moved aside, or
// the directory can't be made or written, one warning is logged and the store
// goes on in memory, never writing over the file. Main thread only.
#include <map>
#include <set>
#include <string>

#include "engine/FileOps.h"

class Prefs {
 public:
  // `ops`: the file calls (tests trace them); it must outlive the store.
  explicit Prefs(const FileOps& ops = FileOps::System()) : m_ops(&ops) {}

  // Reads DIR/prefs.json (creating DIR when missing). Returns false when the
  // store runs in memory only.
  bool Open(const std::string& dir);

  // An empty, memory-only store (tests, tools).
  void OpenInMemory();

  int GetInt(const std::string& key, int defaultValue = 0) const;
  bool HasKey(const std::string& key) const;
  void SetInt(const std::string& key, int value);
  // Sets every one of `values` and saves them at once, in one write: true
  // when they reached the file.
  bool SetInts(const std::map<std::string, int>& values);
  void DeleteKey(const std::string& key);

  const std::string& Path() const { return m_path; }
  bool InMemory() const { return m_inMemory; }
  const std::map<std::string, int>& Values() const { return m_values; }

  // The store that game code reads and writes (PlayerPrefs-style access).
  static Prefs& Current();

  // Reads the text of a store into `out`; the reason when it is not an
  // object of key -> 32-bit integer, else "".
  static std::string Parse(const std::string& text, std::map<std::string, int>& out);

 private:
  // Reads the file into `out` (empty when there is none). A bad file is
  // moved aside; false when it is bad and stays (nothing may replace it).
  bool ReadStored(std::map<std::string, int>& out, const char* goingOn);
  bool WriteStored(const std::map<std::string, int>& values, int& err);
  // False when the values stay in memory only (for now).
  bool Save();
  void GoInMemory(const std::string& warning);

  const FileOps* m_ops;
  std::map<std::string, int> m_values;
  std::set<std::string> m_changed;  // set or deleted here since the last save
  std::string m_path;
  std::string m_dir;
  bool m_inMemory = true;
  bool m_warnedUnwritable = false;
};

// $XDG_DATA_HOME/aqueduct, else $HOME/.local/share/aqueduct, else ./aqueduct-data.
std::string DefaultDataDir();
