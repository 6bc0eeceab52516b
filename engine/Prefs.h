#pragma once
// The preferences store: integers by key, kept in one JSON file "prefs.json"
// (an object of key -> integer) in the data directory.
//
// Lifecycle: Open(dir) once at start-up reads the file. Every SetInt or
// DeleteKey saves at once: under an advisory lock (flock on prefs.json.lock)
// the file is read again and merged with this store's changes, then written
// atomically (a new temporary file of a unique name in the same directory,
// written, fsync'ed, renamed over the old one, the directory fsync'ed), so a
// crash at any moment leaves the old or the new file. Flush() once at quit.
//
// The lock is only ever tried, never waited for, while the game runs: when
// another process holds it, the changes wait in memory (one warning says so)
// and Poll(), called every frame, tries again every kLockRetrySeconds. Open
// then reads the file all the same (every write is a rename, so a read never
// sees half a file) and leaves the sweep of stale temporary files for another
// start. At quit Flush() waits for the lock at most kQuitLockWaitSeconds,
// then saves without it, by the same merge and replace, and logs that it did.
//
// Several games on one data directory: progress keys merge so that no game
// ever undoes another's progress, levels passed ("best_passed_*") and perfect
// passes ("perfect_*") by maximum, a level's records of moves and hints
// ("moves_*", "hints_*", fewer is better) by minimum; other keys
// take the value written last; keys this store never changed follow the file.
//
// A corrupt or unreadable file (not a regular file, larger than 1 MiB, not an
// object of key -> 32-bit integer, trailing bytes) is moved aside as
// "prefs.json.corrupt-<unix time>[-N]" (never over an earlier one) with a
// warning. Found at Open, play goes on from defaults; found by a save (the
// file spoiled while the game ran), the save writes every value the game
// holds, not only its latest changes. When it cannot be moved aside, or
// the directory can't be made or written, one warning is logged and the store
// goes on in memory, never writing over the file. Main thread only.
//
// Records by version: after VersionRecords(key, N), called before Open, the
// per-level records ("moves_*", "hints_*", "perfect_*") are of version N,
// and the store's KEY says which version its records are of (none: 1). Open
// of a store of an older version, or whose KEY is no whole number from 1 (an
// error naming the file and the key; a bad KEY never spoils the rest of the
// file), drops those records and keeps everything else, stamps N and saves,
// and logs it once. Every save stamps N over an older store and drops the
// records an older writer put there; into a store of a newer version a save
// merges no record of this store's (a game left open across an update can't
// bring records of the old levels into the new store), and such a store's
// records are not read. Without VersionRecords, no key is special.
//
// Where the data folder is only a copy of a store kept elsewhere (the
// browser's IndexedDB, which other tabs of the game write too), the keeper of
// that store runs the saves: after KeptElsewhere(ask) a change only calls
// `ask`. The keeper then puts the store's own prefs.json in the folder and
// calls SaveForKeeper(): the same read-merge-write, with every progress key
// this store holds merged as well as its changes (progress only gets better,
// so a store that lost some, cleared, gets it back). KeeperDone(kept) says
// whether the folder reached the keeper's store; when it did not, the changes
// merge again at the next save.
#include <chrono>
#include <map>
#include <set>
#include <string>

#include "engine/FileOps.h"

class Prefs {
 public:
  using Clock = std::chrono::steady_clock;
  // Between two tries of a lock another process holds.
  static constexpr double kLockRetrySeconds = 0.25;
  // How long the save at quit waits for such a lock before it saves without it.
  static constexpr double kQuitLockWaitSeconds = 5;

  // `ops`: the file calls (tests trace them); it must outlive the store.
  explicit Prefs(const FileOps& ops = FileOps::System()) : m_ops(&ops) {}
  // Changes still waiting for the lock are saved as Flush() saves them (a
  // one-shot tool's store, which has no quit of its own).
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // The per-level records are of `version`, as the store's `key` says (above).
  void VersionRecords(std::string key, int version) {
    m_versionKey = std::move(key);
    m_version = version;
  }

  // Reads DIR/prefs.json (creating DIR when missing). Returns false when the
  // store runs in memory only.
  bool Open(const std::string& dir);

  // An empty, memory-only store (tests, tools).
  void OpenInMemory();

  int GetInt(const std::string& key, int defaultValue = 0) const;
  bool HasKey(const std::string& key) const;
  void SetInt(const std::string& key, int value);
  // Sets every one of `values` and saves them at once, in one write: true
  // when they reached the file, or wait only for another process's lock.
  bool SetInts(const std::map<std::string, int>& values);
  void DeleteKey(const std::string& key);

  // Changes wait for a lock another process holds.
  bool WaitingForLock() const { return m_waitingForLock; }
  // Saves the waiting changes when their next try is due (`now` onwards);
  // never waits. Cheap when nothing waits: the app calls it every frame.
  void Poll(Clock::time_point now = Clock::now());
  // Saves what is not saved yet (changes behind a lock, or after a failed
  // write): waits for the lock up to `maxWaitSeconds`, then saves without
  // it. True when nothing is left unsaved.
  bool Flush(double maxWaitSeconds = kQuitLockWaitSeconds);

  using SaveRequest = void (*)();
  void KeptElsewhere(SaveRequest ask) { m_askKeeper = ask; }
  struct KeeperSave {
    bool written = false;      // the merge is in the file
    bool levelPassed = false;  // a level passed ("best_passed_*") was among the changes
  };
  KeeperSave SaveForKeeper();
  void KeeperDone(bool kept);

  const std::string& Path() const { return m_path; }
  bool InMemory() const { return m_inMemory; }
  const std::map<std::string, int>& Values() const { return m_values; }

  // The store that game code reads and writes (PlayerPrefs-style access).
  static Prefs& Current();

  // Reads the text of a store into `out`; the reason when it is not an
  // object of key -> 32-bit integer, else "".
  static std::string Parse(const std::string& text, std::map<std::string, int>& out);
  // The same, but a value of `lenientKey` that is not a 32-bit integer is left
  // out and written, as JSON, to `lenientValue` (else it is left empty).
  static std::string Parse(const std::string& text, std::map<std::string, int>& out, const std::string& lenientKey,
                           std::string& lenientValue);
  // Whether `key` is a per-level record ("moves_*", "hints_*", "perfect_*").
  static bool IsLevelRecordKey(const std::string& key);

 private:
  enum class Stored {
    Read,        // read into `out` (empty when there is none)
    MovedAside,  // bad, and moved aside: nothing of it is kept
    Stuck,       // bad, and it stays: nothing may replace it
  };
  Stored ReadStored(std::map<std::string, int>& out, const char* goingOn);
  bool WriteStored(const std::map<std::string, int>& values, int& err);
  // Tries the lock once; false when the values stay in memory only (for now).
  bool Save();
  // The read-merge-write, with the lock held or given up on. `logDrops`:
  // say so when records of an older version are dropped from the file.
  bool SaveMerged(bool logDrops = true);
  // Open's check of the records' version (VersionRecords).
  void MatchRecordsVersion(bool lockBusy);
  // Another process holds the lock: one warning a run; the changes wait for
  // the next try.
  void WarnLocked();
  void LockBusy(Clock::time_point now);
  void GoInMemory(const std::string& warning);
  // The version of the records in `values` as read from the file: its key's
  // value, 1 without one, 0 when it is not a version (logged as an error).
  int StoredVersion(const std::map<std::string, int>& values, const std::string& badValue) const;
  // Drops the per-level records of `values`; how many there were.
  static int DropLevelRecords(std::map<std::string, int>& values);

  const FileOps* m_ops;
  std::map<std::string, int> m_values;
  std::set<std::string> m_changed;  // set or deleted here since the last save
  // Merged by the keeper's latest save, not yet known to be in its store.
  std::set<std::string> m_withKeeper;
  SaveRequest m_askKeeper = nullptr;
  std::string m_path;
  std::string m_dir;
  std::string m_versionKey;  // "" when records have no version
  int m_version = 0;
  std::string m_badVersion;  // the value of the key in the file last read, when it was not an integer
  bool m_inMemory = true;
  bool m_warnedUnwritable = false;
  bool m_waitingForLock = false;
  bool m_warnedLocked = false;
  Clock::time_point m_nextTry{};
};

// $XDG_DATA_HOME/aqueduct, else $HOME/.local/share/aqueduct, else ./aqueduct-data.
std::string DefaultDataDir();
