#pragma once
// The desktop link opener: every accepted link is logged ("open link: URL")
// and, when a program was given (xdg-open found on PATH), started as
// `program URL` with posix_spawn: no shell, so nothing in the link is
// interpreted, and no waiting, so the game never blocks on a browser. Ended
// children are reaped at the next Tick (every frame), OpenLink or the
// destruction, so none lingers as a zombie; one still running at destruction
// is left to the system. Without a program a link is not opened, and the
// result says why (`noProgram`). A program that starts counts as opened: what
// it does then is its own.
// Main thread only.
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/link/LinkOpener.h"

class DesktopLinkOpener final : public LinkOpener {
 public:
  static constexpr const char* kNoOpener = "this computer has no xdg-open to open links";

  // `program` empty: links are only logged, not opened, because `noProgram`.
  explicit DesktopLinkOpener(std::string program = FindOnPath("xdg-open"), std::string noProgram = kNoOpener);
  ~DesktopLinkOpener() override;
  DesktopLinkOpener(const DesktopLinkOpener&) = delete;
  DesktopLinkOpener& operator=(const DesktopLinkOpener&) = delete;

  Result Open(const std::string& url) override;

  const std::string& Program() const { return m_program; }

  // Reaps the started programs that have ended (each by its own pid, so no
  // other child's status is taken). Called every frame.
  void Tick();
  // The started programs not reaped yet.
  const std::vector<pid_t>& Children() const { return m_children; }

  // The full path of an executable `name` in $PATH, or empty.
  static std::string FindOnPath(const std::string& name);

 private:
  std::string m_program, m_noProgram;
  std::vector<pid_t> m_children;
};
