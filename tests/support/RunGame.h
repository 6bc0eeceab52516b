#pragma once
// Runs the real game binary headless in a fresh data directory (and a fresh
// raster cache, never the player's) and collects what it leaves: exit code,
// log lines, files.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

struct GameRun {
  std::filesystem::path dir;  // holds data/, cache/, the log and the script
  int exitCode = -1;
  std::string log;     // --log file
  std::string stderrText;

  explicit GameRun(const std::string& name) {
    dir = std::filesystem::temp_directory_path() / ("aq-e2e-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
  }
  ~GameRun() {
    if (!std::getenv("AQ_KEEP_E2E")) std::filesystem::remove_all(dir);
  }

  std::string Path(const std::string& file) const { return (dir / file).string(); }
  void WriteScript(const std::string& text) const { std::ofstream(dir / "script.txt") << text; }

  // Runs `aqueduct --headless --data-dir DIR/data --cache-dir DIR/cache --log DIR/log.txt ARGS`.
  int Run(const std::string& args, bool withScript = true) {
    return Launch("SDL_AUDIODRIVER=dummy", "--headless", args, withScript);
  }
  // The same in a window on SDL's dummy video driver, with whatever audio
  // the machine has (no driver chosen for it).
  int RunInWindow(const std::string& args, bool withScript = true) {
    return Launch("env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=dummy", "", args, withScript);
  }

  int Launch(const std::string& environment, const std::string& mode, const std::string& args, bool withScript) {
    return Finished(std::system(Command(environment, mode, args, withScript).c_str()));
  }

  // In a window as RunInWindow (`environment` adds variables), without a
  // script, until the log holds `text` or `seconds` pass; then the window is
  // closed as a desktop closes it (SIGINT: SDL's quit event).
  int RunInWindowUntil(const std::string& args, const std::string& text, const std::string& environment = "",
                       double seconds = 60) {
    const std::string cmd =
        Command("exec env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=dummy " + environment, "", args, false);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    bool ended = pid < 0;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
         !ended && std::chrono::steady_clock::now() < until && Read("log.txt").find(text) == std::string::npos;)
      if (::waitpid(pid, &status, WNOHANG) == pid)
        ended = true;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!ended) {
      ::kill(pid, SIGINT);
      ::waitpid(pid, &status, 0);
    }
    return Finished(pid < 0 ? -1 : status);
  }

  std::string Command(const std::string& environment, const std::string& mode, const std::string& args,
                      bool withScript) const {
    return environment + " " + AQUEDUCT_EXE + " " + mode + " --data-dir " + Path("data") + " --cache-dir " +
           Path("cache") + " --log " + Path("log.txt") + (withScript ? " --script " + Path("script.txt") : "") +
           " " + args + " 2>" + Path("stderr.txt");
  }
  int Finished(int status) {
    exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    log = Read("log.txt");
    stderrText = Read("stderr.txt");
    return exitCode;
  }

  std::string Read(const std::string& file) const {
    std::ifstream in(dir / file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  nlohmann::json Json(const std::string& file) const { return nlohmann::json::parse(Read(file)); }
  bool Logged(const std::string& text) const { return log.find(text) != std::string::npos; }
};
