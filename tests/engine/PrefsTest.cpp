#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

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
  const char* cases[] = {"{\"mute\": 1", "[1, 2]", "{\"mute\": \"yes\"}", "{\"mute\": 1.5}",
                         "{\"mute\": 99999999999}", ""};
  for (const char* text : cases) {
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

}  // namespace
