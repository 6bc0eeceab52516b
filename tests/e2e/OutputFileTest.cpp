// Every file the game writes (--log, --screenshot, a script's screenshot and
// dump, --export-progress) onto what is not a plain new file: a FIFO nobody
// reads is refused at once (never a hang), a FIFO with a reader and a device
// are written through and stay what they are, a link stays a link.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "support/RunGame.h"

namespace {

namespace fs = std::filesystem;

// Reads a FIFO from before the game opens it until after the game is gone,
// without ever blocking: the FIFO has a reader, and the test never waits on it.
class FifoReader {
 public:
  explicit FifoReader(const std::string& path)
      : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK)), m_thread([this] { Drain(); }) {}
  ~FifoReader() { Finish(); }

  // What came through; call once the game has exited.
  std::string Finish() {
    m_done = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    return m_text;
  }

 private:
  bool ReadSome() {
    char buf[1 << 16];
    const ssize_t n = ::read(m_fd, buf, sizeof buf);
    if (n > 0) m_text.append(buf, static_cast<size_t>(n));
    return n > 0;
  }
  void Drain() {
    while (!m_done)
      if (!ReadSome()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    while (ReadSome()) {
    }
  }

  int m_fd;
  std::atomic<bool> m_done{false};
  std::string m_text;
  std::thread m_thread;
};

enum class Writer { Log, Screenshot, ScriptScreenshot, ScriptDump, Export };

struct WriterCase {
  Writer writer;
  const char* name;
  const char* starts;  // how what it writes begins
  int refusedCode;     // the exit code when the target cannot be opened
};

const WriterCase kWriters[] = {
    {Writer::Log, "--log", "[frame ", 2},
    {Writer::Screenshot, "--screenshot", "\x89PNG", 1},
    {Writer::ScriptScreenshot, "script screenshot", "\x89PNG", 1},
    {Writer::ScriptDump, "script dump", "{", 1},
    {Writer::Export, "--export-progress", "{", 2},
};

// Runs the game writing to `target`; `redirect` is added to the command line
// (" >FILE"). A hang is ended after a minute and fails the run's exit code.
int RunWriting(GameRun& run, Writer writer, const std::string& target, const std::string& redirect = "") {
  const std::string env = "SDL_AUDIODRIVER=dummy timeout -s KILL 60";
  switch (writer) {
    case Writer::Log: return run.Launch(env, "--headless", "--scene Home --frames 3 --log " + target + redirect, false);
    case Writer::Screenshot:
      return run.Launch(env, "--headless", "--scene Home --frames 3 --screenshot " + target + redirect, false);
    case Writer::ScriptScreenshot:
      run.WriteScript("wait 1\nscreenshot " + target + "\nwait 1\n");
      return run.Launch(env, "--headless", "--scene Home" + redirect, true);
    case Writer::ScriptDump:
      run.WriteScript("wait 1\ndump " + target + "\nwait 1\n");
      return run.Launch(env, "--headless", "--scene Home" + redirect, true);
    case Writer::Export: return run.Launch(env, "", "--export-progress " + target + redirect, false);
  }
  return -1;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

mode_t TypeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

TEST(OutputFile, AFifoNobodyReadsIsRefusedAtOnceAndStaysAFifo) {
  for (const auto& w : kWriters) {
    SCOPED_TRACE(w.name);
    GameRun run("out-fifo");
    std::ofstream(run.dir / "data" / "prefs.json") << "{\"best_passed_beginner\": 12}";
    const std::string fifo = run.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(RunWriting(run, w.writer, fifo), w.refusedCode) << run.stderrText;
    EXPECT_NE(run.stderrText.find(fifo), std::string::npos) << run.stderrText;
    EXPECT_NE(run.stderrText.find("(a FIFO nobody reads)"), std::string::npos) << run.stderrText;
    EXPECT_EQ(TypeOf(fifo), S_IFIFO);
  }
}

// A device (a null device of the test's own), a FIFO with a reader, a link to
// a file and a link to standard output: written through, each left as it was.
TEST(OutputFile, DevicesFifosAndLinksAreWrittenThroughAndStayWhatTheyAre) {
  enum class Target { Device, ReadFifo, LinkToFile, LinkToStdout };
  const struct {
    Target target;
    const char* name;
  } targets[] = {{Target::Device, "a device"},
                 {Target::ReadFifo, "a FIFO with a reader"},
                 {Target::LinkToFile, "a link to a file"},
                 {Target::LinkToStdout, "a link to standard output"}};
  for (const auto& w : kWriters)
    for (const auto& t : targets) {
      SCOPED_TRACE(std::string(w.name) + " onto " + t.name);
      GameRun run("out-through");
      std::ofstream(run.dir / "data" / "prefs.json") << "{\"best_passed_beginner\": 12}";
      const std::string target = run.Path("target"), fifo = run.Path("fifo"), file = run.Path("file.out");
      std::string redirect;
      mode_t type = S_IFLNK;
      switch (t.target) {
        case Target::Device:
          ASSERT_EQ(::mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);  // as /dev/null
          type = S_IFCHR;
          break;
        case Target::ReadFifo:
          ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
          type = S_IFIFO;
          break;
        case Target::LinkToFile:
          std::ofstream(file) << "old";
          fs::create_symlink(file, target);
          break;
        case Target::LinkToStdout:
          ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
          fs::create_symlink("/dev/stdout", target);
          redirect = " >" + fifo;
          break;
      }
      const std::string readFrom = t.target == Target::ReadFifo ? target : t.target == Target::LinkToStdout ? fifo : "";
      std::optional<FifoReader> reader;
      if (!readFrom.empty()) reader.emplace(readFrom);
      EXPECT_EQ(RunWriting(run, w.writer, target, redirect), 0) << run.stderrText;
      const std::string got = reader ? reader->Finish() : t.target == Target::LinkToFile ? run.Read("file.out") : "";
      if (t.target != Target::Device) {
        EXPECT_NE(got.find(w.starts), std::string::npos) << got.substr(0, 200);
        if (t.target != Target::LinkToStdout) {
          EXPECT_TRUE(StartsWith(got, w.starts)) << got.substr(0, 200);
        }
      }
      EXPECT_EQ(TypeOf(target), type);
    }
}

// A reader that goes away part-way (a pager quit, a FIFO's reader closed)
// fails the write that follows, as any failed write does, and never kills the
// game: the log goes on to standard error and the run exits 1; a dump stops
// the script at its line. The FIFO holds a page, so the 40 KB dump of a board
// is still being written when its reader goes.
TEST(OutputFile, AReaderThatGoesAwayFailsTheWriteAndNothingElse) {
  for (const auto& w : {kWriters[0], kWriters[3]}) {
    SCOPED_TRACE(w.name);
    GameRun run("out-gone");
    const std::string fifo = run.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // the game holds no end of its own
    ASSERT_GE(reader, 0);
    ASSERT_GE(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
    // Closes the FIFO as soon as anything came through.
    std::thread closer([reader] {
      char buf[512];
      for (int tries = 0; tries < 12000 && ::read(reader, buf, sizeof buf) <= 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ::close(reader);
    });
    // In a window the frames are paced: the second of frames after the first
    // log line gives the reader all the time it needs to go.
    const std::string lastLines =
        w.writer == Writer::Log ? "wait 60\nquit\n" : "wait 1\ndump " + fifo + "\nwait 1\nquit\n";
    run.WriteScript(lastLines);
    const std::string log = w.writer == Writer::Log ? " --log " + fifo : "";
    const int code = run.Launch("env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=dummy timeout -s KILL 60", "",
                                "--scene Game --pack beginner --level 1" + log, true);
    closer.join();
    EXPECT_EQ(code, 1) << run.stderrText;
    EXPECT_NE(run.stderrText.find(fifo), std::string::npos) << run.stderrText;
    EXPECT_NE(run.stderrText.find("Broken pipe"), std::string::npos) << run.stderrText;
    if (w.writer == Writer::Log) {
      EXPECT_NE(run.stderrText.find("quit"), std::string::npos) << "the log goes on to standard error";
    } else {
      EXPECT_NE(run.stderrText.find("script.txt:2:"), std::string::npos) << run.stderrText;
    }
  }
}

}  // namespace
