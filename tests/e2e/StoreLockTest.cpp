// The game against another process that holds its store's lock
// (prefs.json.lock) and against a store spoiled while it runs: start-up and
// play never wait for the lock, the change is kept and saved once the lock
// is free, or at quit without it; a spoiled store loses nothing the game held.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "support/RunGame.h"

namespace {

namespace fs = std::filesystem;

const std::string kHome = "--ads fill=0 --scene Home";
// Music off from the home screen: "mute" becomes 1.
const std::string kMute = "wait 3\ntap-object Switches/MusicToggle\nwait 5\n";
const std::string kHeld = "prefs.json.lock is held by another process";
const std::string kWithout = "saving without it";
// Far longer than any of these runs takes: past it the game hangs.
constexpr double kBound = 120;

// A child process that holds the lock of `dir`'s store until Release().
class LockHolder {
 public:
  explicit LockHolder(const fs::path& dir) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(m_release, O_CLOEXEC) != 0) return;
    m_pid = ::fork();
    if (m_pid == 0) {
      ::close(ready[0]);
      ::close(m_release[1]);  // the read below ends once the test closes its end
      const int fd = ::open((dir / "prefs.json.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
      char c = 'x';
      if (::write(ready[1], &c, 1) != 1) ::_exit(1);
      while (::read(m_release[0], &c, 1) != 0) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(m_release[0]);
    char c;
    m_held = m_pid > 0 && ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
  }
  ~LockHolder() { Release(); }
  bool Held() const { return m_held; }
  void Release() {
    if (m_pid <= 0) return;
    ::close(m_release[1]);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }

 private:
  pid_t m_pid = -1;
  int m_release[2] = {-1, -1};
  bool m_held = false;
};

// Starts the game (`mode`: "--headless" or "" for a window on SDL's dummy
// driver) with the run's script.
pid_t Start(const GameRun& run, const std::string& mode) {
  const std::string env =
      mode.empty() ? "exec env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=dummy" : "exec env SDL_AUDIODRIVER=dummy";
  const std::string cmd = run.Command(env, mode, kHome, true);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

// True once `ready` holds, checked every 20 ms for `seconds` at most.
bool Within(double seconds, const std::function<bool()>& ready) {
  for (auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
       std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(std::chrono::milliseconds(20)))
    if (ready()) return true;
  return ready();
}

// Waits for the game to end (killed past kBound: it hung); its exit code.
int Reap(GameRun& run, pid_t pid) {
  int status = 0;
  if (!Within(kBound, [&] { return ::waitpid(pid, &status, WNOHANG) == pid; })) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ADD_FAILURE() << "the game did not end within " << kBound << " s";
    status = -1;
  }
  return run.Finished(status);
}

int Mute(const GameRun& run) {
  const auto doc = nlohmann::json::parse(run.Read("data/prefs.json"), nullptr, false);
  return doc.is_object() ? doc.value("mute", -1) : -1;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The lock held all along: the game starts, plays and quits; at quit it
// waits for the lock a while, then saves without it.
TEST(StoreLock, HeldAllAlongTheChangeIsSavedWithoutItAtQuit) {
  GameRun run("store-lock-held");
  std::ofstream(run.Path("data/prefs.json")) << R"({"best_passed_hard": 4})";
  LockHolder lock(run.dir / "data");
  ASSERT_TRUE(lock.Held());
  run.WriteScript(kMute + "quit\n");
  EXPECT_EQ(Reap(run, Start(run, "--headless")), 0) << run.stderrText;
  EXPECT_EQ(Count(run.log, kHeld), 1u) << run.log;
  EXPECT_EQ(Count(run.log, kWithout), 1u) << run.log;
  const nlohmann::json stored = run.Json("data/prefs.json");
  EXPECT_EQ(stored.value("best_passed_hard", 0), 4) << stored;
  EXPECT_EQ(stored.value("mute", 0), 1) << stored;
}

// The lock let go while the game runs: the change waiting for it is saved
// then, not at quit.
TEST(StoreLock, LetGoMidRunTheChangeIsSavedBeforeQuit) {
  GameRun run("store-lock-freed");
  LockHolder lock(run.dir / "data");
  ASSERT_TRUE(lock.Held());
  run.WriteScript(kMute + "dump " + run.Path("muted.json") + "\n");
  const pid_t game = Start(run, "");
  ASSERT_TRUE(Within(kBound, [&] { return fs::exists(run.Path("muted.json")); }));
  EXPECT_NE(Mute(run), 1);  // not saved while the lock is held
  lock.Release();
  EXPECT_TRUE(Within(kBound, [&] { return Mute(run) == 1; }));
  ::kill(game, SIGINT);  // the window closed
  EXPECT_EQ(Reap(run, game), 0) << run.stderrText;
  EXPECT_EQ(Count(run.log, kHeld), 1u) << run.log;
  EXPECT_EQ(Count(run.log, kWithout), 0u) << run.log;
  EXPECT_EQ(Mute(run), 1);
}

// prefs.json spoiled while the game runs, before its change is saved (the
// lock, held meanwhile, keeps the save back until the file is spoiled): the
// save writes all the game holds, the progress it read at start-up too, and
// the spoiled file is kept aside.
TEST(StoreLock, AStoreSpoiledWhileTheGameRunsLosesNothingItHeld) {
  GameRun run("store-spoiled");
  std::ofstream(run.Path("data/prefs.json")) << R"({"best_passed_hard": 4, "guide_done": 1})";
  LockHolder lock(run.dir / "data");
  ASSERT_TRUE(lock.Held());
  run.WriteScript(kMute + "dump " + run.Path("muted.json") + "\n");
  const pid_t game = Start(run, "");
  ASSERT_TRUE(Within(kBound, [&] { return fs::exists(run.Path("muted.json")); }));
  const std::string spoiled = "{\"mute\": 0, spoiled";
  std::ofstream(run.Path("data/prefs.json")) << spoiled;
  lock.Release();
  EXPECT_TRUE(Within(kBound, [&] { return Mute(run) == 1; }));
  ::kill(game, SIGINT);
  EXPECT_EQ(Reap(run, game), 0) << run.stderrText;
  const nlohmann::json stored = run.Json("data/prefs.json");
  EXPECT_EQ(stored.value("best_passed_hard", 0), 4) << stored;
  EXPECT_EQ(stored.value("guide_done", 0), 1) << stored;
  EXPECT_EQ(stored.value("mute", 0), 1) << stored;
  std::vector<std::string> asides;
  for (auto& e : fs::directory_iterator(run.dir / "data"))
    if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0)
      asides.push_back(run.Read("data/" + e.path().filename().string()));
  EXPECT_EQ(asides, std::vector<std::string>{spoiled});
}

}  // namespace
