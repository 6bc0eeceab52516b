#include "engine/Prefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/AtomicFile.h"
#include "engine/FileRead.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

using AtomicFile::kTempInfix;

// Progress only gets better: levels passed ("best_passed_*") and perfect
// passes ("perfect_*") merge by maximum, the records of a level's moves and
// hints ("moves_*", "hints_*", fewer is better) by minimum.
bool StartsWith(const std::string& key, const char* prefix) { return key.rfind(prefix, 0) == 0; }
bool IsFewerBetterKey(const std::string& key) { return StartsWith(key, "moves_") || StartsWith(key, "hints_"); }
bool IsProgressKey(const std::string& key) {
  return StartsWith(key, "best_passed_") || StartsWith(key, "perfect_") || IsFewerBetterKey(key);
}

int Better(const std::string& key, int stored, int mine) {
  return IsFewerBetterKey(key) ? std::min(stored, mine) : std::max(stored, mine);
}

// Moves `path` to PATH.corrupt-<time>, or -<time>-2, -3 ... when that is
// taken: an earlier aside is never written over.
bool MoveAside(const FileOps& ops, const std::string& path, std::string& aside, std::string& why) {
  const std::string base = path + ".corrupt-" + std::to_string(std::time(nullptr));
  for (int n = 1; n <= 1000; ++n) {
    aside = n == 1 ? base : base + "-" + std::to_string(n);
    if (ops.MoveAside(path.c_str(), aside.c_str()) == 0) return true;
    if (errno != EEXIST) {
      why = std::strerror(errno);
      return false;
    }
  }
  why = "every aside name is taken";
  return false;
}

// The advisory lock of the read-merge-write, held for the life of the object.
// It is tried without blocking: Busy() when another process holds it. Without
// a lock file (a read-only folder), or where flock fails for another reason,
// the store goes on unlocked.
class FolderLock {
 public:
  // Tries once, or (`waitSeconds` > 0) again every 50 ms until it is taken
  // or the time is up.
  explicit FolderLock(const std::string& storePath, double waitSeconds = 0) {
    m_fd = ::open((storePath + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (m_fd < 0) return;
    const auto until = Prefs::Clock::now() + std::chrono::duration<double>(waitSeconds);
    for (;;) {
      if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) return;
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) return;
      if (Prefs::Clock::now() >= until) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::close(m_fd);
    m_fd = -1;
    m_busy = true;
  }
  ~FolderLock() {
    if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Held() const { return m_fd >= 0; }
  bool Busy() const { return m_busy; }

 private:
  int m_fd = -1;
  bool m_busy = false;
};

// Temporary files of a save killed half-way. Only called under the lock: no
// save of any other store is running.
void RemoveStaleTemporaries(const std::string& dir, const std::string& storeName) {
  std::error_code ec;
  const std::string prefix = storeName + kTempInfix;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->path().filename().string().rfind(prefix, 0) == 0) ::unlink(it->path().c_str());
}

}  // namespace

Prefs::~Prefs() {
  if (m_waitingForLock) Flush();
}

Prefs& Prefs::Current() {
  static Prefs store;
  return store;
}

bool Prefs::IsLevelRecordKey(const std::string& key) { return StartsWith(key, "perfect_") || IsFewerBetterKey(key); }

std::string Prefs::Parse(const std::string& text, std::map<std::string, int>& out) {
  std::string unused;
  return Parse(text, out, "", unused);
}

std::string Prefs::Parse(const std::string& text, std::map<std::string, int>& out, const std::string& lenientKey,
                         std::string& lenientValue) {
  lenientValue.clear();
  // The JSON reader takes a NUL byte for the end of the input: what follows
  // would be dropped on the next save.
  if (text.find('\0') != std::string::npos) return "holds a NUL byte";
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return "not valid JSON";
  if (!doc.is_object()) return "not a JSON object";
  for (auto& [key, value] : doc.items()) {
    const bool lenient = !lenientKey.empty() && key == lenientKey;
    if (!value.is_number_integer()) {
      if (lenient) {
        lenientValue = value.dump();
        continue;
      }
      return "value of \"" + key + "\" is not an integer";
    }
    // Unsigned first: 2^64 - 1 read as a signed number is -1.
    const bool inRange = value.is_number_unsigned()
                             ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                             : value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                   value.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!inRange && lenient) {
      lenientValue = value.dump();
      continue;
    }
    if (!inRange) return "value of \"" + key + "\" is out of range";
    out[key] = static_cast<int>(value.get<int64_t>());
  }
  return {};
}

void Prefs::OpenInMemory() {
  m_values.clear();
  m_changed.clear();
  m_path.clear();
  m_dir.clear();
  m_inMemory = true;
  m_warnedUnwritable = false;
  m_waitingForLock = false;
  m_warnedLocked = false;
}

void Prefs::GoInMemory(const std::string& warning) {
  if (!m_warnedUnwritable) Log::Warn("preferences: " + warning + "; progress is kept in memory only");
  m_warnedUnwritable = true;
  m_inMemory = true;
}

bool Prefs::Open(const std::string& dir) {
  OpenInMemory();
  m_dir = dir;
  m_path = (fs::path(dir) / "prefs.json").string();
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::error_code isDirError;
  if (!fs::is_directory(dir, isDirError)) {
    const std::string why = ec ? ec.message() : isDirError ? isDirError.message() : "it is not a directory";
    GoInMemory("cannot create data directory " + dir + " (" + why + ")");
    return false;
  }

  // Find out now, not on the first pass of a level, whether we can write here.
  std::string probe;
  int fd = AtomicFile::CreateUnique(*m_ops, (fs::path(dir) / ".prefs-probe").string(), ".", probe);
  if (fd < 0) {
    GoInMemory("data directory " + dir + " is not writable (" + std::strerror(errno) + ")");
    return false;
  }
  m_ops->Close(fd);
  m_ops->Unlink(probe.c_str());

  m_inMemory = false;
  // With the lock held elsewhere the file is read all the same: every write
  // is a rename, so no read sees half of one. Temporary files may then be
  // another save's, still being written: they are left for another start.
  FolderLock lock(m_path);
  if (lock.Busy()) WarnLocked();
  if (lock.Held()) RemoveStaleTemporaries(dir, "prefs.json");
  std::map<std::string, int> values;
  if (ReadStored(values, "starting from defaults") == Stored::Stuck) return false;
  m_values = std::move(values);
  if (m_version > 0) MatchRecordsVersion(lock.Busy());
  return true;
}

int Prefs::StoredVersion(const std::map<std::string, int>& values, const std::string& badValue) const {
  const auto it = values.find(m_versionKey);
  if (badValue.empty() && it == values.end()) return 1;
  if (badValue.empty() && it->second >= 1) return it->second;
  Log::Error("preferences: " + m_path + ": \"" + m_versionKey + "\" is " +
             (badValue.empty() ? std::to_string(it->second) : badValue) +
             ", not a catalogue version (a whole number from 1); its per-level records are taken for another "
             "catalogue's");
  return 0;
}

int Prefs::DropLevelRecords(std::map<std::string, int>& values) {
  return static_cast<int>(std::erase_if(values, [](const auto& entry) { return IsLevelRecordKey(entry.first); }));
}

void Prefs::MatchRecordsVersion(bool lockBusy) {
  // A store with nothing in it yet: the version goes in with its first save.
  if (m_values.empty() && m_badVersion.empty()) {
    m_values[m_versionKey] = m_version;
    return;
  }
  const int stored = StoredVersion(m_values, m_badVersion);
  if (stored == m_version) return;
  const std::string storedName = stored > 0 ? std::to_string(stored) : "(none readable)";
  if (stored > m_version) {
    const int hidden = DropLevelRecords(m_values);
    Log::Info("preferences: " + m_path + " holds the records of catalogue version " + storedName +
              ", newer than this game's " + std::to_string(m_version) + ": its " + std::to_string(hidden) +
              " per-level records are left in the file and not shown");
    return;
  }
  const int dropped = DropLevelRecords(m_values);
  m_values[m_versionKey] = m_version;
  m_changed.insert(m_versionKey);
  Log::Info("preferences: " + m_path + " holds the records of catalogue version " + storedName + ", the game's is " +
            std::to_string(m_version) + ": " + std::to_string(dropped) +
            " per-level records dropped (their level ids now hold other levels), levels passed kept");
  if (lockBusy)
    LockBusy(Clock::now());
  else
    SaveMerged(false);
}

Prefs::Stored Prefs::ReadStored(std::map<std::string, int>& out, const char* goingOn) {
  out.clear();
  m_badVersion.clear();
  std::string text, why;
  switch (FileRead::Regular(m_path, FileRead::kConfigLimit, text, why)) {
    case FileRead::Result::Missing: return Stored::Read;
    case FileRead::Result::Ok:
      why = Prefs::Parse(text, out, m_version > 0 ? m_versionKey : std::string(), m_badVersion);
      if (why.empty()) return Stored::Read;
      out.clear();
      why = "is corrupt (" + why + ")";
      break;
    case FileRead::Result::Failed: why = "cannot be read (" + why + ")"; break;
  }
  std::string aside, moveError;
  if (MoveAside(*m_ops, m_path, aside, moveError)) {
    Log::Warn("preferences: " + m_path + " " + why + "; moved aside as " + aside + "; " + goingOn);
    return Stored::MovedAside;
  }
  GoInMemory(m_path + " " + why + " and cannot be moved aside (" + moveError + "); it is left as it is");
  return Stored::Stuck;
}

bool Prefs::WriteStored(const std::map<std::string, int>& values, int& err) {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [k, v] : values) doc[k] = v;
  const std::string data = doc.dump(1) + "\n";

  // A new temporary file beside the store, flushed to disk, then renamed over
  // it: a crash at any point leaves either the old or the new complete file.
  std::string tmp;
  const int fd = AtomicFile::CreateUnique(*m_ops, m_path, kTempInfix, tmp);
  bool ok = fd >= 0 && AtomicFile::WriteAll(*m_ops, fd, data.data(), data.size()) && m_ops->Fsync(fd) == 0;
  err = errno;
  if (fd >= 0 && m_ops->Close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && m_ops->Rename(tmp.c_str(), m_path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    if (fd >= 0) m_ops->Unlink(tmp.c_str());
    return false;
  }
  // The rename itself reaches the disk with the directory.
  const int dfd = m_ops->Open(m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dfd >= 0) {
    m_ops->Fsync(dfd);
    m_ops->Close(dfd);
  }
  return true;
}

int Prefs::GetInt(const std::string& key, int defaultValue) const {
  auto it = m_values.find(key);
  return it == m_values.end() ? defaultValue : it->second;
}

bool Prefs::HasKey(const std::string& key) const { return m_values.count(key) != 0; }

void Prefs::SetInt(const std::string& key, int value) {
  m_values[key] = value;
  m_changed.insert(key);
  Save();
}

bool Prefs::SetInts(const std::map<std::string, int>& values) {
  for (const auto& [key, value] : values) {
    m_values[key] = value;
    m_changed.insert(key);
  }
  return Save() || m_waitingForLock;
}

void Prefs::DeleteKey(const std::string& key) {
  if (m_values.erase(key) == 0) return;
  m_changed.insert(key);
  Save();
}

bool Prefs::Save() {
  if (m_inMemory || m_path.empty()) return false;
  if (m_askKeeper) {
    m_askKeeper();
    return true;
  }
  FolderLock lock(m_path);
  if (lock.Busy()) {
    LockBusy(Clock::now());
    return false;
  }
  return SaveMerged();
}

void Prefs::WarnLocked() {
  if (!m_warnedLocked)
    Log::Warn("preferences: " + m_path + ".lock is held by another process; progress is kept in memory and saved " +
              "once it is free");
  m_warnedLocked = true;
}

void Prefs::LockBusy(Clock::time_point now) {
  WarnLocked();
  m_waitingForLock = true;
  m_nextTry = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kLockRetrySeconds));
}

void Prefs::Poll(Clock::time_point now) {
  if (!m_waitingForLock || now < m_nextTry) return;
  FolderLock lock(m_path);
  if (lock.Busy()) {
    LockBusy(now);
    return;
  }
  if (SaveMerged()) Log::Info("preferences: the lock of " + m_path + " is free again; progress saved");
}

bool Prefs::Flush(double maxWaitSeconds) {
  if (m_changed.empty()) return true;
  if (m_inMemory || m_path.empty()) return false;
  if (m_askKeeper) {
    m_askKeeper();
    return false;  // saved, if at all, once the keeper gets to it
  }
  FolderLock lock(m_path, maxWaitSeconds);
  if (lock.Busy())
    Log::Warn("preferences: " + m_path + ".lock is still held by another process after waiting " +
              std::to_string(static_cast<int>(maxWaitSeconds)) + " s; saving without it");
  return SaveMerged();
}

Prefs::KeeperSave Prefs::SaveForKeeper() {
  KeeperSave save;
  if (m_inMemory || m_path.empty()) return save;
  save.levelPassed = std::any_of(m_changed.begin(), m_changed.end(),
                                 [](const std::string& key) { return StartsWith(key, "best_passed_"); });
  m_withKeeper.insert(m_changed.begin(), m_changed.end());
  for (const auto& [key, value] : m_values)
    if (IsProgressKey(key)) m_changed.insert(key);
  // The keeper's own lock stands for the folder's: other copies of the store
  // are other pages, never another process on this folder.
  save.written = SaveMerged();
  return save;
}

void Prefs::KeeperDone(bool kept) {
  if (!kept) m_changed.insert(m_withKeeper.begin(), m_withKeeper.end());
  m_withKeeper.clear();
}

bool Prefs::SaveMerged(bool logDrops) {
  std::map<std::string, int> merged;
  switch (ReadStored(merged, "writing every value this game holds")) {
    case Stored::Read: break;
    case Stored::MovedAside:
      // Spoiled since the last save: what this game holds is all there is
      // left, not only its latest changes.
      merged = m_values;
      m_badVersion.clear();
      break;
    case Stored::Stuck: return false;
  }
  // Records of one version only: the file's of an older one go (an older
  // game still running wrote them), and this store's never go into a newer one.
  bool newerStore = false;
  if (m_version > 0) {
    const int stored = merged.empty() && m_badVersion.empty() ? m_version : StoredVersion(merged, m_badVersion);
    newerStore = stored > m_version;
    if (stored < m_version) {
      const int dropped = DropLevelRecords(merged);
      if (logDrops && dropped > 0)
        Log::Info("preferences: " + m_path + " was written for catalogue version " +
                  (stored > 0 ? std::to_string(stored) : "(none readable)") + " since this game read it: " +
                  std::to_string(dropped) + " per-level records of it dropped, levels passed kept");
    }
    if (!newerStore) merged[m_versionKey] = m_version;
  }
  for (const auto& key : m_changed) {
    if (key == m_versionKey && m_version > 0) continue;  // stamped above
    if (newerStore && IsLevelRecordKey(key)) continue;
    auto mine = m_values.find(key);
    if (mine != m_values.end())
      merged[key] = IsProgressKey(key) && merged.count(key) ? Better(key, merged[key], mine->second) : mine->second;
    else if (!IsProgressKey(key))
      merged.erase(key);
  }
  m_waitingForLock = false;
  int err = 0;
  if (!WriteStored(merged, err)) {
    // The changes stay marked: the next save tries them again.
    if (!m_warnedUnwritable)
      Log::Warn("preferences: cannot write " + m_path + " (" + std::strerror(err) +
                "); progress is kept in memory until a save succeeds");
    m_warnedUnwritable = true;
    for (const auto& [k, v] : merged)
      if (!m_changed.count(k)) m_values[k] = v;
    return false;
  }
  if (newerStore) {
    // This game goes on with its own records, not the newer catalogue's.
    DropLevelRecords(merged);
    for (const auto& [key, value] : m_values)
      if (IsLevelRecordKey(key)) merged[key] = value;
  }
  m_values = std::move(merged);
  m_changed.clear();
  return true;
}

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/aqueduct";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/aqueduct";
  return "aqueduct-data";
}
