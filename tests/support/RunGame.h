#pragma once
// Runs the real game binary headless in a fresh data directory (and a fresh
// raster cache, never the player's) and collects what it leaves: exit code,
// log lines, files.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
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
    std::string cmd = environment + " " + AQUEDUCT_EXE + " " + mode + " --data-dir " + Path("data") +
                      " --cache-dir " + Path("cache") + " --log " +
                      Path("log.txt") + (withScript ? " --script " + Path("script.txt") : "") + " " + args +
                      " 2>" + Path("stderr.txt");
    int status = std::system(cmd.c_str());
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
