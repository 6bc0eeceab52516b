/*
 * Turns an accepted link into a child process and remembers its pid until it has ended. Open
 * validates first, stops with a NotOpened result when no program is set, and otherwise spawns it
 * and adds the pid to m_children. Tick polls that list without blocking; Open and the destructor
 * run it too, so ended children also go between frames.
 */
#include "platform/link/DesktopLinkOpener.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Log.h"

extern char** environ;

DesktopLinkOpener::DesktopLinkOpener(std::string program, std::string noProgram)
    : m_program(std::move(program)), m_noProgram(std::move(noProgram)) {}

DesktopLinkOpener::~DesktopLinkOpener() {
  Tick();
  // Clears the registration only if it is this object, so Current() can't return a destroyed
  // opener.
  Unregister(this);
}

std::string DesktopLinkOpener::FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path || name.empty() || name.find('/') != std::string::npos) return {};
  std::string dirs = path;
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty entry is skipped, not taken as the current directory: "/a::/b" tries only /a and
    // /b.
    if (!dir.empty()) {
      std::string candidate = dir + "/" + name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

LinkOpener::Result DesktopLinkOpener::Open(const std::string& url) {
  Tick();
  std::string reason = ValidateUrl(url);
  if (!reason.empty()) {
    Log::Warn("open link refused (" + reason + "): " + ForLog(url));
    return NotOpened(reason);
  }
  Log::Info("open link: " + url);
  if (m_program.empty()) {
    Log::Info("open link: not opened: " + m_noProgram);
    return NotOpened(m_noProgram);
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // argv needs writable char pointers, hence the copies.
  std::string program = m_program;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  int error = posix_spawn(&pid, m_program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself, so errno isn't read.
  if (error != 0) {
    Log::Warn("open link: cannot start " + m_program + ": " + std::strerror(error));
    return NotOpened("could not start " + m_program + " (" + std::strerror(error) + ")");
  }
  m_children.push_back(pid);
  Log::Info("open link: handed to " + m_program + " (pid " + std::to_string(pid) + ")");
  return Opened();
}

void DesktopLinkOpener::Tick() {
  std::vector<pid_t> running;
  for (pid_t pid : m_children) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    // Zero means still running; a pid (reaped) or -1 (nothing to wait for) drops the entry.
    if (done == 0) running.push_back(pid);
  }
  m_children.swap(running);
}
