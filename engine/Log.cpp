#include "engine/Log.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "engine/AtomicFile.h"
#include "engine/LogConsole.h"
#include "engine/OutputFile.h"

namespace Log {
namespace {
std::atomic<int64_t> g_frame{0};
std::mutex g_mutex;
int g_file = -1;            // the log file's descriptor (engine/OutputFile), or -1
std::string g_path;         // the log file's name
std::string g_fileFailure;  // why a write to it failed, once it has
bool g_quiet = false;

void Write(LogConsole::Level level, std::string_view prefix, std::string_view message) {
  std::string line = "[frame " + std::to_string(g_frame.load()) + "] ";
  line += prefix;
  line += message;
  line += '\n';
  std::lock_guard lock(g_mutex);
  // Quiet leaves stderr to others while the file takes the lines.
  if (!g_quiet || !g_fileFailure.empty()) LogConsole::Write(level, line);
  if (g_file < 0 || AtomicFile::WriteAll(FileOps::System(), g_file, line.data(), line.size())) return;
  // Its reader went away or its disk is full: the lines go on to stderr.
  g_fileFailure = "cannot write the log file " + g_path + " (" + std::strerror(errno) + ")";
  ::close(g_file);
  g_file = -1;
  const std::string note = "[frame " + std::to_string(g_frame.load()) + "] error: " + g_fileFailure + "\n";
  LogConsole::Write(LogConsole::Level::Error, note);
  if (g_quiet) LogConsole::Write(level, line);
}
}  // namespace

void SetFrame(int64_t frame) { g_frame = frame; }
int64_t Frame() { return g_frame; }

bool OpenFile(const std::string& path, std::string& why) {
  std::lock_guard lock(g_mutex);
  if (g_file >= 0) ::close(g_file);
  g_file = OutputFile::OpenStream(path, why);
  g_path = path;
  g_fileFailure.clear();
  return g_file >= 0;
}

bool OpenFile(const std::string& path) {
  std::string why;
  return OpenFile(path, why);
}

void CloseFile() {
  std::lock_guard lock(g_mutex);
  if (g_file >= 0) ::close(g_file);
  g_file = -1;
}

std::string FileFailure() {
  std::lock_guard lock(g_mutex);
  return g_fileFailure;
}

void SetQuiet(bool quiet) { g_quiet = quiet; }

void Info(std::string_view message) { Write(LogConsole::Level::Info, "", message); }
void Warn(std::string_view message) { Write(LogConsole::Level::Warning, "warning: ", message); }
void Error(std::string_view message) { Write(LogConsole::Level::Error, "error: ", message); }

}  // namespace Log
