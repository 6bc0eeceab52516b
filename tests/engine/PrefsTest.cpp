#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <set>
#include <vector>

#include "engine/FileOps.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("aq-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  static int& counter() {
    static int c = 0;
    return c;
  }
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Prefs, AbsentKeysGiveTheDefaultAndWritesSurviveAReopen) {
  Log::SetQuiet(true);
  TempDir dir;
  Prefs a;
  ASSERT_TRUE(a.Open(dir.path.string()));
  EXPECT_EQ(a.GetInt("best_passed_beginner", 0), 0);
  EXPECT_EQ(a.GetInt("mute", 7), 7);
  a.SetInt("best_passed_beginner", 12);
  a.SetInt("mute", 1);
  Prefs b;
  ASSERT_TRUE(b.Open(dir.path.string()));
  EXPECT_EQ(b.GetInt("best_passed_beginner", 0), 12);
  EXPECT_EQ(b.GetInt("mute", 0), 1);
  auto doc = nlohmann::json::parse(Slurp(dir.path / "prefs.json"));
  EXPECT_EQ(doc, (nlohmann::json{{"best_passed_beginner", 12}, {"mute", 1}}));
  EXPECT_FALSE(fs::exists(dir.path / "prefs.json.tmp"));
}

TEST(Prefs, ACorruptFileIsMovedAsideAndPlayGoesOnFromDefaults) {
  const std::string cases[] = {"{\"mute\": 1", "[1, 2]", "{\"mute\": \"yes\"}", "{\"mute\": 1.5}",
                               "{\"mute\": 99999999999}", "",
                               // past the largest unsigned integer the reader keeps, not -1
                               "{\"best_passed_beginner\": 18446744073709551615}",
                               "{\"mute\": -2147483649}",
                               // a NUL byte must not end the file early: the tail would be lost
                               std::string("{\"best_passed_beginner\": 12}\0garbage", 36)};
  for (const std::string& text : cases) {
    TempDir dir;
    std::ofstream(dir.path / "prefs.json") << text;
    fs::path log = dir.path / "log.txt";
    Log::OpenFile(log.string());
    Prefs p;
    EXPECT_TRUE(p.Open(dir.path.string())) << text;
    Log::CloseFile();
    EXPECT_EQ(p.GetInt("mute", 0), 0) << text;
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir.path))
      if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
        ++aside;
        EXPECT_EQ(Slurp(e.path()), text);  // the player's old file is kept, not overwritten
      }
    EXPECT_EQ(aside, 1) << text;
    std::string logged = Slurp(log);
    EXPECT_NE(logged.find("warning: preferences: " + (dir.path / "prefs.json").string() + " is corrupt"),
              std::string::npos)
        << logged;
    p.SetInt("mute", 1);
    Prefs again;
    again.Open(dir.path.string());
    EXPECT_EQ(again.GetInt("mute", 0), 1);
  }
}

TEST(Prefs, AnUnwritableDirectoryWarnsOnceAndKeepsValuesInMemory) {
  TempDir dir;
  std::ofstream(dir.path / "plain-file") << "x";
  fs::path log = dir.path / "log.txt";
  Log::OpenFile(log.string());
  Prefs p;
  EXPECT_FALSE(p.Open((dir.path / "plain-file" / "data").string()));
  p.SetInt("best_passed_hard", 3);
  p.SetInt("best_passed_hard", 4);
  Log::CloseFile();
  EXPECT_EQ(p.GetInt("best_passed_hard", 0), 4);
  EXPECT_TRUE(p.InMemory());
  std::string logged = Slurp(log);
  size_t first = logged.find("warning: preferences:");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(logged.find("warning: preferences:", first + 1), std::string::npos) << logged;
}

std::vector<std::string> AsideFiles(const fs::path& dir) {
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) names.push_back(e.path().filename());
  return names;
}

// What is not a small regular file is never read (a FIFO would block start-up,
// /dev/zero would fill memory): it is moved aside like a corrupt one.
TEST(Prefs, WhatIsNotASmallRegularFileIsMovedAsideUnread) {
  struct Case {
    const char* name;
    void (*plant)(const fs::path& file);
  };
  const Case cases[] = {
      {"symlink to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
      {"FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
      {"folder", [](const fs::path& f) { fs::create_directory(f); }},
      {"2 MiB file", [](const fs::path& f) {
         std::ofstream out(f);
         out << "{\"mute\": 1" << std::string(2 << 20, ' ') << "}";
       }},
  };
  for (const auto& c : cases) {
    TempDir dir;
    c.plant(dir.path / "prefs.json");
    Prefs p;
    EXPECT_TRUE(p.Open(dir.path.string())) << c.name;
    EXPECT_EQ(p.GetInt("mute", 0), 0) << c.name;
    EXPECT_EQ(AsideFiles(dir.path).size(), 1u) << c.name;
    p.SetInt("mute", 1);
    Prefs again;
    again.Open(dir.path.string());
    EXPECT_EQ(again.GetInt("mute", 0), 1) << c.name;
  }
}

// Earlier asides, even of the same second, are never written over.
TEST(Prefs, EveryCorruptFileGetsAnAsideNameOfItsOwn) {
  TempDir dir;
  const auto now = std::time(nullptr);
  for (auto t = now; t < now + 3; ++t)
    std::ofstream(dir.path / ("prefs.json.corrupt-" + std::to_string(t))) << "older " << t;
  for (int i = 0; i < 3; ++i) {
    std::ofstream(dir.path / "prefs.json") << "broken " << i;
    Prefs p;
    p.Open(dir.path.string());
  }
  std::multiset<std::string> kept;
  for (auto& name : AsideFiles(dir.path)) kept.insert(Slurp(dir.path / name));
  std::multiset<std::string> expected = {"broken 0", "broken 1", "broken 2"};
  for (auto t = now; t < now + 3; ++t) expected.insert("older " + std::to_string(t));
  EXPECT_EQ(kept, expected);
}

// A trace of the store's file calls, for the tests below.
std::vector<std::string>& Trace() {
  static std::vector<std::string> calls;
  return calls;
}
int (*g_failMoveAside)(const char*, const char*) = nullptr;

FileOps TracingOps() {
  FileOps ops = FileOps::System();
  ops.Open = [](const char* path, int flags, mode_t mode) {
    const int fd = FileOps::System().Open(path, flags, mode);
    const bool excl = (flags & O_EXCL) && (flags & O_NOFOLLOW) && (flags & O_CREAT);
    Trace().push_back((flags & O_DIRECTORY) ? "open(dir)" : excl ? "open(excl)" : std::string("open ") + path);
    return fd;
  };
  ops.Write = [](int fd, const void* data, size_t size) {
    Trace().push_back("write");
    return FileOps::System().Write(fd, data, size);
  };
  ops.Fsync = [](int fd) {
    struct stat st {};
    ::fstat(fd, &st);
    Trace().push_back(S_ISDIR(st.st_mode) ? "fsync(dir)" : "fsync");
    return FileOps::System().Fsync(fd);
  };
  ops.Close = [](int fd) {
    struct stat st {};
    ::fstat(fd, &st);
    Trace().push_back(S_ISDIR(st.st_mode) ? "close(dir)" : "close");
    return FileOps::System().Close(fd);
  };
  ops.Rename = [](const char* from, const char* to) {
    Trace().push_back("rename");
    return FileOps::System().Rename(from, to);
  };
  ops.MoveAside = [](const char* from, const char* to) {
    Trace().push_back("move aside");
    if (g_failMoveAside) return g_failMoveAside(from, to);
    return FileOps::System().MoveAside(from, to);
  };
  return ops;
}

// The new file is on disk before its name replaces the old one, and the
// rename itself is on disk before the save counts as done.
TEST(Prefs, ASaveFlushesTheTemporaryFileBeforeTheRenameAndTheFolderAfter) {
  TempDir dir;
  const FileOps ops = TracingOps();
  Prefs p(ops);
  ASSERT_TRUE(p.Open(dir.path.string()));
  Trace().clear();
  p.SetInt("best_passed_medium", 4);
  std::vector<std::string> writeCalls;
  for (auto& call : Trace())
    if (call.rfind("open ", 0) != 0) writeCalls.push_back(call);
  const std::vector<std::string> expected = {"open(excl)", "write", "fsync",      "close",
                                             "rename",     "open(dir)", "fsync(dir)", "close(dir)"};
  EXPECT_EQ(writeCalls, expected);
}

// Several values set together reach the file in one write, or none does.
TEST(Prefs, ValuesSetTogetherAreSavedInOneWrite) {
  TempDir dir;
  const FileOps ops = TracingOps();
  Prefs p(ops);
  ASSERT_TRUE(p.Open(dir.path.string()));
  p.SetInt("mute", 1);
  Trace().clear();
  EXPECT_TRUE(p.SetInts({{"best_passed_hard", 7}, {"best_passed_extra", 2}}));
  EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "rename"), 1);
  EXPECT_EQ(nlohmann::json::parse(Slurp(dir.path / "prefs.json")),
            (nlohmann::json{{"best_passed_extra", 2}, {"best_passed_hard", 7}, {"mute", 1}}));
  Prefs memory;
  memory.OpenInMemory();
  EXPECT_FALSE(memory.SetInts({{"best_passed_hard", 7}}));
  EXPECT_EQ(memory.GetInt("best_passed_hard"), 7);
}

// When a corrupt file cannot be moved aside, it is never written over: play
// goes on in memory, with one warning that says so.
TEST(Prefs, ACorruptFileThatCannotBeMovedAsideIsLeftAloneAndPlayGoesOnInMemory) {
  TempDir dir;
  std::ofstream(dir.path / "prefs.json") << "{\"best_passed_hard\": 40,";
  g_failMoveAside = [](const char*, const char*) {
    errno = EACCES;
    return -1;
  };
  const FileOps ops = TracingOps();
  fs::path log = dir.path / "log.txt";
  Log::OpenFile(log.string());
  Prefs p(ops);
  EXPECT_FALSE(p.Open(dir.path.string()));
  p.SetInt("best_passed_hard", 1);
  p.SetInt("mute", 1);
  Log::CloseFile();
  g_failMoveAside = nullptr;
  EXPECT_TRUE(p.InMemory());
  EXPECT_EQ(p.GetInt("mute", 0), 1);
  EXPECT_EQ(Slurp(dir.path / "prefs.json"), "{\"best_passed_hard\": 40,");
  EXPECT_TRUE(AsideFiles(dir.path).empty());
  std::string logged = Slurp(log);
  EXPECT_EQ(logged.find("moved aside as"), std::string::npos) << logged;
  EXPECT_NE(logged.find("Permission denied"), std::string::npos) << logged;
  size_t first = logged.find("warning:");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(logged.find("warning:", first + 1), std::string::npos) << logged;
}

// The warning names the real reason, never "Success".
TEST(Prefs, ADataFolderThatCannotBeMadeIsWarnedAboutWithTheReason) {
  const char* dirs[] = {"plain-file", "plain-file/data"};
  for (const char* d : dirs) {
    TempDir dir;
    std::ofstream(dir.path / "plain-file") << "x";
    fs::path log = dir.path / "log.txt";
    Log::OpenFile(log.string());
    Prefs p;
    EXPECT_FALSE(p.Open((dir.path / d).string())) << d;
    Log::CloseFile();
    std::string logged = Slurp(log);
    EXPECT_NE(logged.find("cannot create data directory"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("Success"), std::string::npos) << logged;
  }
}

// A temporary name planted as a symlink leads nowhere: the store makes its own.
TEST(Prefs, APlantedTemporaryFileIsNeitherFollowedNorLeftBehind) {
  TempDir dir;
  std::ofstream(dir.path / "victim") << "keep me";
  fs::create_symlink(dir.path / "victim", dir.path / "prefs.json.tmp");
  Prefs p;
  ASSERT_TRUE(p.Open(dir.path.string()));
  p.SetInt("mute", 1);
  EXPECT_EQ(Slurp(dir.path / "victim"), "keep me");
  EXPECT_EQ(nlohmann::json::parse(Slurp(dir.path / "prefs.json")), (nlohmann::json{{"mute", 1}}));
  for (auto& e : fs::directory_iterator(dir.path)) {
    const std::string name = e.path().filename();
    EXPECT_TRUE(name == "prefs.json" || name == "victim" || name == "prefs.json.tmp" || name == "prefs.json.lock")
        << name;
  }
}

// Two games on one data folder: progress (best_passed_*) only ever goes up,
// whoever saves last; other keys take the last value written; a key one game
// never touched keeps what the other wrote.
TEST(Prefs, TwoStoresOnOneFolderNeverLoseOrLowerEachOthersProgress) {
  TempDir dir;
  Prefs a, b;
  ASSERT_TRUE(a.Open(dir.path.string()));
  ASSERT_TRUE(b.Open(dir.path.string()));
  a.SetInt("best_passed_beginner", 12);
  a.SetInt("mute", 1);
  b.SetInt("best_passed_medium", 3);
  b.SetInt("best_passed_beginner", 5);
  a.SetInt("volume", 7);
  b.SetInt("mute", 0);
  // A best-moves record only gets better too: the fewer moves of the two.
  a.SetInt("moves_hard_4", 10);
  b.SetInt("moves_hard_4", 20);
  b.SetInt("moves_hard_5", 8);
  a.SetInt("moves_hard_5", 9);
  // So do a level's fewest hints, and its perfect pass once made.
  a.SetInt("hints_hard_4", 2);
  b.SetInt("hints_hard_4", 3);
  a.SetInt("perfect_hard_5", 1);
  b.SetInt("perfect_hard_5", 0);
  for (Prefs* p : {&b}) {
    EXPECT_EQ(p->GetInt("best_passed_beginner"), 12);
    EXPECT_EQ(p->GetInt("volume"), 7);
    EXPECT_EQ(p->GetInt("moves_hard_4"), 10);
  }
  Prefs c;
  c.Open(dir.path.string());
  EXPECT_EQ(c.Values(), (std::map<std::string, int>{{"best_passed_beginner", 12},
                                                    {"best_passed_medium", 3},
                                                    {"hints_hard_4", 2},
                                                    {"moves_hard_4", 10},
                                                    {"moves_hard_5", 8},
                                                    {"mute", 0},
                                                    {"perfect_hard_5", 1},
                                                    {"volume", 7}}));
}

// The same with two processes saving at once: every save reads, merges and
// writes under the folder's lock (or waits for it), so nothing either of them
// wrote is lost.
TEST(Prefs, TwoProcessesSavingAtOnceLoseNothing) {
  TempDir dir;
  const int kSaves = 150;
  pid_t children[2];
  for (int n = 0; n < 2; ++n) {
    children[n] = ::fork();
    ASSERT_GE(children[n], 0);
    if (children[n] == 0) {
      Log::SetQuiet(true);
      Prefs p;
      if (!p.Open(dir.path.string())) ::_exit(3);
      for (int i = 1; i <= kSaves; ++i) {
        p.SetInt("best_passed_extra", n == 0 ? i : kSaves - i);
        p.SetInt("own_" + std::to_string(n), i);
      }
      // A save that found the other one's lock waits for the next try, at
      // the latest for the quit.
      ::_exit(p.Flush() && !p.InMemory() ? 0 : 4);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  Prefs p;
  p.Open(dir.path.string());
  EXPECT_EQ(p.Values(), (std::map<std::string, int>{
                            {"best_passed_extra", kSaves}, {"own_0", kSaves}, {"own_1", kSaves}}));
}

// A player's progress must survive the game being killed at any moment: a
// child writes in a loop and reports each finished write; killed at random,
// the file must always parse and hold the last reported value or the next.
TEST(Prefs, AKillDuringWritesAlwaysLeavesTheOldOrTheNewValue) {
  unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::printf("random kill delays, seed %u\n", seed);
  std::mt19937 rng(seed);
  for (int round = 0; round < 25; ++round) {
    TempDir dir;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      Log::SetQuiet(true);
      Prefs p;
      p.Open(dir.path.string());
      for (int i = 1;; ++i) {
        p.SetInt("best_passed_extra", i);
        p.SetInt("other", -i);
        if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(3);
      }
    }
    ::close(fds[1]);
    // Let it write for a while: 1 to 30 ms.
    ::usleep(1000 + rng() % 29000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    int reported = 0, v = 0;
    while (::read(fds[0], &v, sizeof v) == sizeof v) reported = v;
    ::close(fds[0]);
    fs::path file = dir.path / "prefs.json";
    if (!fs::exists(file)) {
      EXPECT_EQ(reported, 0);
      continue;
    }
    auto doc = nlohmann::json::parse(Slurp(file), nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << "round " << round << ": " << Slurp(file);
    int stored = doc.value("best_passed_extra", 0);
    EXPECT_TRUE(stored == reported || stored == reported + 1)
        << "round " << round << ": stored " << stored << ", last finished write " << reported;
  }
}

// The store's lock, taken through a file description of the test's own: to
// the store it is another process's lock.
struct HeldLock {
  int fd = -1;
  explicit HeldLock(const fs::path& dir) {
    fd = ::open((dir / "prefs.json.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    EXPECT_EQ(::flock(fd, LOCK_EX), 0);
  }
  ~HeldLock() { Release(); }
  void Release() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

nlohmann::json Stored(const fs::path& dir) { return nlohmann::json::parse(Slurp(dir / "prefs.json")); }

// Another process holding the lock stalls nothing: the store starts from
// the file, leaves the temporary files alone, keeps its changes in memory
// with one warning, and saves them all at the first try once it is free.
TEST(Prefs, ALockHeldElsewhereKeepsTheChangesInMemoryUntilItIsFree) {
  TempDir dir;
  std::ofstream(dir.path / "prefs.json") << R"({"best_passed_hard": 3, "volume": 2})";
  std::ofstream(dir.path / "prefs.json.tmp.1.0") << "another save's";
  HeldLock held(dir.path);
  fs::path log = dir.path / "log.txt";
  Log::OpenFile(log.string());
  Prefs p;
  ASSERT_TRUE(p.Open(dir.path.string()));
  EXPECT_EQ(p.GetInt("best_passed_hard"), 3);
  EXPECT_TRUE(fs::exists(dir.path / "prefs.json.tmp.1.0"));
  EXPECT_FALSE(p.WaitingForLock());
  p.SetInt("best_passed_hard", 5);
  EXPECT_TRUE(p.SetInts({{"mute", 1}}));
  const auto later = Prefs::Clock::now() + std::chrono::seconds(1);
  p.Poll(later);
  EXPECT_TRUE(p.WaitingForLock());
  EXPECT_EQ(Stored(dir.path), (nlohmann::json{{"best_passed_hard", 3}, {"volume", 2}}));
  EXPECT_EQ(p.GetInt("best_passed_hard"), 5);

  held.Release();
  p.Poll(Prefs::Clock::now());  // the next try is not due yet
  EXPECT_TRUE(p.WaitingForLock());
  p.Poll(later + std::chrono::seconds(1));
  Log::CloseFile();
  EXPECT_FALSE(p.WaitingForLock());
  EXPECT_EQ(Stored(dir.path), (nlohmann::json{{"best_passed_hard", 5}, {"mute", 1}, {"volume", 2}}));
  const std::string logged = Slurp(log);
  EXPECT_EQ(Count(logged, "warning:"), 1u) << logged;
  EXPECT_EQ(Count(logged, "prefs.json.lock is held by another process"), 1u) << logged;
}

// At quit the store waits for the lock a while, then saves without it by the
// same merge (what another game wrote stays) and says so.
TEST(Prefs, AtQuitALockHeldElsewhereIsWaitedForAWhileThenSavedWithout) {
  TempDir dir;
  Prefs p;
  ASSERT_TRUE(p.Open(dir.path.string()));
  p.SetInt("volume", 2);
  HeldLock held(dir.path);
  fs::path log = dir.path / "log.txt";
  Log::OpenFile(log.string());
  p.SetInt("best_passed_hard", 5);
  std::ofstream(dir.path / "prefs.json") << R"({"best_passed_hard": 9, "volume": 2, "theirs": 1})";
  EXPECT_TRUE(p.Flush(0.2));
  Log::CloseFile();
  EXPECT_FALSE(p.WaitingForLock());
  EXPECT_EQ(Stored(dir.path), (nlohmann::json{{"best_passed_hard", 9}, {"theirs", 1}, {"volume", 2}}));
  const std::string logged = Slurp(log);
  EXPECT_EQ(Count(logged, "prefs.json.lock is held by another process"), 1u) << logged;
  EXPECT_EQ(Count(logged, "saving without it"), 1u) << logged;
  for (auto& e : fs::directory_iterator(dir.path))
    EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << e.path();
}

// A store spoiled by someone else while the game runs is moved aside, and the
// next save writes everything the game holds, not only the latest change.
TEST(Prefs, ASaveAfterTheFileWasSpoiledWritesEverythingTheGameHolds) {
  struct Case {
    const char* name;
    void (*spoil)(const fs::path& file);
  };
  const Case cases[] = {
      {"garbage", [](const fs::path& f) { std::ofstream(f) << "{\"mute\": 0, garbage"; }},
      {"not an object", [](const fs::path& f) { std::ofstream(f) << "[1, 2]"; }},
      {"a FIFO",
       [](const fs::path& f) {
         fs::remove(f);
         ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
       }},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::ofstream(dir.path / "prefs.json") << R"({"best_passed_hard": 7, "guide_done": 1})";
    Prefs p;
    ASSERT_TRUE(p.Open(dir.path.string())) << c.name;
    p.SetInt("volume", 3);
    p.SetInt("moves_hard_2", 14);
    c.spoil(dir.path / "prefs.json");
    p.SetInt("mute", 1);
    EXPECT_EQ(
        Stored(dir.path),
        (nlohmann::json{{"best_passed_hard", 7}, {"guide_done", 1}, {"moves_hard_2", 14}, {"mute", 1}, {"volume", 3}}))
        << c.name;
    EXPECT_EQ(AsideFiles(dir.path).size(), 1u) << c.name;
  }
}

// File calls that write at most a few bytes at a time, or whose rename fails.
bool g_failRename = false;
FileOps ShortWriteOps() {
  FileOps ops = FileOps::System();
  ops.Write = [](int fd, const void* data, size_t size) {
    return FileOps::System().Write(fd, data, std::min<size_t>(size, 3));
  };
  ops.Rename = [](const char* from, const char* to) {
    if (!g_failRename) return FileOps::System().Rename(from, to);
    errno = EIO;
    return -1;
  };
  return ops;
}

std::vector<std::string> Files(const fs::path& dir) {
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A write cut short goes on from where it stopped: the file holds the bytes
// of a whole save, once.
TEST(Prefs, ASaveMadeOfShortWritesHoldsTheWholeFile) {
  TempDir whole, cut;
  const FileOps ops = ShortWriteOps();
  Prefs a, b(ops);
  ASSERT_TRUE(a.Open(whole.path.string()));
  ASSERT_TRUE(b.Open(cut.path.string()));
  for (Prefs* p : {&a, &b}) p->SetInts({{"best_passed_beginner", 41}, {"moves_hard_12", 230}, {"mute", 1}});
  EXPECT_EQ(Slurp(cut.path / "prefs.json"), Slurp(whole.path / "prefs.json"));
  EXPECT_EQ(Stored(cut.path), (nlohmann::json{{"best_passed_beginner", 41}, {"moves_hard_12", 230}, {"mute", 1}}));
}

// A save whose rename fails leaves the old file as it was and no temporary
// file; the change is saved by the next save that works.
TEST(Prefs, ASaveWhoseRenameFailsLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  const FileOps ops = ShortWriteOps();
  Log::SetQuiet(true);
  Prefs p(ops);
  ASSERT_TRUE(p.Open(dir.path.string()));
  p.SetInt("mute", 1);
  const std::string before = Slurp(dir.path / "prefs.json");
  const auto files = Files(dir.path);
  g_failRename = true;
  p.SetInt("best_passed_hard", 4);
  EXPECT_FALSE(p.Flush(0));
  g_failRename = false;
  EXPECT_EQ(Slurp(dir.path / "prefs.json"), before);
  EXPECT_EQ(Files(dir.path), files);
  EXPECT_TRUE(p.Flush(0));
  EXPECT_EQ(Stored(dir.path), (nlohmann::json{{"best_passed_hard", 4}, {"mute", 1}}));
}

}  // namespace

// The browser's way: each tab holds a folder of its own, a copy of the page's
// store (here a third folder), and the store's keeper runs every save: the
// store's prefs.json into the tab's folder, the merge, the folder back.
namespace keeper {
int asked = 0;
void Ask() { ++asked; }

struct Tab {
  TempDir folder;
  Prefs prefs;
  // `recordsVersion`: the catalogue version the tab's per-level records are of (0: none kept).
  explicit Tab(int recordsVersion = 0) {
    if (recordsVersion) prefs.VersionRecords("catalogue_version", recordsVersion);
    EXPECT_TRUE(prefs.Open(folder.path.string()));
    prefs.KeptElsewhere(Ask);
  }
  // One save of the keeper's; `reaches` false: the copy back to the store fails.
  void Save(const fs::path& store, bool reaches = true) {
    const fs::path mine = folder.path / "prefs.json", stored = store / "prefs.json";
    if (fs::exists(stored)) fs::copy_file(stored, mine, fs::copy_options::overwrite_existing);
    EXPECT_TRUE(prefs.SaveForKeeper().written);
    if (reaches) fs::copy_file(mine, stored, fs::copy_options::overwrite_existing);
    prefs.KeeperDone(reaches);
  }
};

std::map<std::string, int> Stored(const fs::path& store) {
  std::map<std::string, int> values;
  EXPECT_EQ(Prefs::Parse(Slurp(store / "prefs.json"), values), "");
  return values;
}
}  // namespace keeper

TEST(Prefs, TabsSavingThroughTheKeeperOfOneStoreKeepEveryPass) {
  Log::SetQuiet(true);
  TempDir store;
  keeper::Tab a, b;
  keeper::asked = 0;
  a.prefs.SetInt("best_passed_beginner", 1);
  b.prefs.SetInt("best_passed_medium", 1);
  b.prefs.SetInt("mute", 1);
  // A change only asks the keeper: nothing is written before its save.
  EXPECT_EQ(keeper::asked, 3);
  EXPECT_FALSE(fs::exists(a.folder.path / "prefs.json"));
  a.Save(store.path);
  b.Save(store.path);
  EXPECT_EQ(keeper::Stored(store.path),
            (std::map<std::string, int>{{"best_passed_beginner", 1}, {"best_passed_medium", 1}, {"mute", 1}}));
  // The tab that saved last sees the other's pass.
  EXPECT_EQ(b.prefs.GetInt("best_passed_beginner"), 1);

  struct Case {
    const char* what;
    bool clearFirst;  // the site's data cleared before the save
    bool freshTab;    // then a tab opened since saves first (a store without this tab's progress)
    bool firstFails;  // the first copy back to the store fails, the next one reaches it
  };
  const Case cases[] = {{"a save that reached the store", false, false, false},
                        {"a failed save, then one that reaches it", false, false, true},
                        {"a cleared store", true, false, false},
                        {"a cleared store another tab wrote afresh", true, true, false}};
  int level = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++level;
    if (c.clearFirst) fs::remove(store.path / "prefs.json");
    if (c.freshTab) {
      keeper::Tab fresh;
      fresh.prefs.SetInt("best_passed_hard", 1);
      fresh.Save(store.path);
    }
    a.prefs.SetInt("best_passed_beginner", level);
    a.prefs.SetInt("fx_mute", level);
    if (c.firstFails) {
      a.Save(store.path, false);
      b.prefs.SetInt("best_passed_medium", level);  // the other tab saves in between
      b.Save(store.path);
    }
    a.Save(store.path);
    const auto stored = keeper::Stored(store.path);
    const auto at = [&](const char* key) { return stored.count(key) ? stored.at(key) : -1; };
    EXPECT_EQ(at("best_passed_beginner"), level);
    EXPECT_EQ(at("fx_mute"), level);
    // What this tab knew of the other's progress is never lost, even to a cleared store.
    EXPECT_GE(at("best_passed_medium"), 1);
    // A setting this tab did not change follows the store's copy.
    EXPECT_EQ(at("mute"), c.freshTab ? -1 : 1);
  }
}

// A tab of an older build, still open after a newer one took over the store,
// saves its passes but never its per-level records into the newer store; the
// newer build drops the records of a store an older one stamped.
TEST(Prefs, PerLevelRecordsMergeOnlyIntoAStoreOfTheirOwnCatalogueVersion) {
  Log::SetQuiet(true);
  TempDir store;
  keeper::Tab older(1), newer(2);
  older.prefs.SetInt("best_passed_beginner", 2);
  older.prefs.SetInt("moves_beginner_1", 9);
  older.Save(store.path);
  EXPECT_EQ(
      keeper::Stored(store.path),
      (std::map<std::string, int>{{"catalogue_version", 1}, {"best_passed_beginner", 2}, {"moves_beginner_1", 9}}));

  newer.prefs.SetInt("hints_beginner_1", 1);
  newer.Save(store.path);
  EXPECT_EQ(
      keeper::Stored(store.path),
      (std::map<std::string, int>{{"catalogue_version", 2}, {"best_passed_beginner", 2}, {"hints_beginner_1", 1}}));

  // Better records of the older catalogue's levels, and a pass.
  older.prefs.SetInt("moves_beginner_1", 5);
  older.prefs.SetInt("hints_beginner_1", 0);
  older.prefs.SetInt("perfect_beginner_1", 1);
  older.prefs.SetInt("best_passed_beginner", 3);
  older.Save(store.path);
  newer.Save(store.path);
  const std::map<std::string, int> expected{
      {"catalogue_version", 2}, {"best_passed_beginner", 3}, {"hints_beginner_1", 1}};
  EXPECT_EQ(keeper::Stored(store.path), expected);
  // The older tab goes on showing its own records, not the newer catalogue's.
  EXPECT_EQ(older.prefs.GetInt("moves_beginner_1"), 5);
  EXPECT_EQ(older.prefs.GetInt("hints_beginner_1"), 0);

  // On the desktop's own saves the same: an older writer's records, stamped
  // with its version, go at the newer store's next save.
  std::ofstream(store.path / "prefs.json")
      << R"({"catalogue_version": 1, "best_passed_beginner": 3, "moves_beginner_4": 7, "perfect_beginner_4": 1})";
  Prefs desk;
  desk.VersionRecords("catalogue_version", 2);
  ASSERT_TRUE(desk.Open(store.path.string()));
  EXPECT_FALSE(desk.HasKey("moves_beginner_4"));
  std::ofstream(store.path / "prefs.json")
      << R"({"catalogue_version": 1, "best_passed_beginner": 4, "moves_beginner_5": 7})";
  desk.SetInt("mute", 1);
  EXPECT_EQ(keeper::Stored(store.path),
            (std::map<std::string, int>{{"catalogue_version", 2}, {"best_passed_beginner", 4}, {"mute", 1}}));
}

TEST(Prefs, TheKeepersSaveSaysWhenALevelPassWasAmongTheChanges) {
  Log::SetQuiet(true);
  TempDir store;
  keeper::Tab tab;
  tab.prefs.SetInt("mute", 1);
  EXPECT_FALSE(tab.prefs.SaveForKeeper().levelPassed);
  tab.prefs.KeeperDone(true);
  tab.prefs.SetInt("best_passed_easy", 1);
  EXPECT_TRUE(tab.prefs.SaveForKeeper().levelPassed);
  tab.prefs.KeeperDone(true);
  tab.prefs.SetInt("fx_mute", 1);
  EXPECT_FALSE(tab.prefs.SaveForKeeper().levelPassed);
}
