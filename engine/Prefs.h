#pragma once
// The preferences store: integers by key, kept in one JSON file "prefs.json"
// (an object of key -> integer) in the data directory.
//
// Lifecycle: Open(dir) once at start-up reads the file. Every SetInt writes the
// whole store at once, atomically (temporary file in the same directory, flush,
// fsync, rename), so a crash at any moment leaves the old or the new file.
// A corrupt or unreadable file is moved aside as "prefs.json.corrupt-<unix time>"
// with a warning, and play goes on from defaults. When the directory can't be
// written, one warning is logged and the store goes on in memory.
// Main thread only.
#include <map>
#include <string>

class Prefs {
 public:
  // Reads DIR/prefs.json (creating DIR when missing). Returns false when the
  // store runs in memory only (the directory could not be made or written).
  bool Open(const std::string& dir);

  // An empty, memory-only store (tests, tools).
  void OpenInMemory();

  int GetInt(const std::string& key, int defaultValue = 0) const;
  bool HasKey(const std::string& key) const;
  void SetInt(const std::string& key, int value);
  void DeleteKey(const std::string& key);

  const std::string& Path() const { return m_path; }
  bool InMemory() const { return m_inMemory; }
  const std::map<std::string, int>& Values() const { return m_values; }

  // The store that game code reads and writes (PlayerPrefs-style access).
  static Prefs& Current();

 private:
  void Save();

  std::map<std::string, int> m_values;
  std::string m_path;
  bool m_inMemory = true;
  bool m_warnedUnwritable = false;
};

// $XDG_DATA_HOME/aqueduct, else $HOME/.local/share/aqueduct, else ./aqueduct-data.
std::string DefaultDataDir();
