#pragma once
// The desktop link opener: every accepted link is logged ("open link: URL")
// and, when a program was given (xdg-open found on PATH), started as
// `program URL` with posix_spawn: no shell, so nothing in the link is
// interpreted, and no waiting, so the game never blocks on a browser. Ended
// children are reaped at the next OpenLink and at destruction.
// Main thread only.
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/link/LinkOpener.h"

class DesktopLinkOpener final : public LinkOpener {
 public:
  // `program` empty: links are only logged.
  explicit DesktopLinkOpener(std::string program = FindOnPath("xdg-open"));
  ~DesktopLinkOpener() override;
  DesktopLinkOpener(const DesktopLinkOpener&) = delete;
  DesktopLinkOpener& operator=(const DesktopLinkOpener&) = delete;

  bool OpenLink(const std::string& url) override;

  const std::string& Program() const { return m_program; }

  // The full path of an executable `name` in $PATH, or empty.
  static std::string FindOnPath(const std::string& name);

 private:
  void ReapFinished();

  std::string m_program;
  std::vector<pid_t> m_children;
};
