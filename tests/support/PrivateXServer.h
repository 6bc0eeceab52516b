#pragma once
// A private X server (Xvfb) for the tests that need a real window, and SDL's
// video on it. Used only where the tests are built with X (AQ_TEST_X11).
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Xvfb on a display it picks itself (-displayfd: tests run side by side
// can't take the same one), gone with the object.
class PrivateXServer {
 public:
  PrivateXServer() {
    if (!std::filesystem::exists("/usr/bin/Xvfb")) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display's number once it takes connections.
    std::string number;
    pollfd in{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&in, 1, 5000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      Stop();
      return;
    }
    m_name = ":" + number;
  }
  ~PrivateXServer() { Stop(); }
  bool Running() const { return m_pid > 0; }
  const std::string& Name() const { return m_name; }

 private:
  void Stop() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }
  std::string m_name;
  pid_t m_pid = -1;
};

// SDL's video on a private server, started once for the tests of a process and up
// to the end: SDL unloads the X libraries as it quits, and what they keep
// for the process would then look leaked. An empty text when it is up.
inline std::string VideoOnPrivateServer() {
  static PrivateXServer server;
  static const std::string failed = [] {
    if (!server.Running()) return std::string("no Xvfb to start");
    setenv("DISPLAY", server.Name().c_str(), 1);
    // Mesa's software GL draws on the calling thread: its rasteriser threads,
    // one per core and up to the process' exit, have crashed LeakSanitizer's
    // scan of the threads at exit on two cores.
    setenv("LP_NUM_THREADS", "0", 0);
    return SDL_VideoInit("x11") == 0 ? std::string() : std::string(SDL_GetError());
  }();
  return failed;
}
