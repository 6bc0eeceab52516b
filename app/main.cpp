#include <csignal>

#include "app/App.h"

int main(int argc, char** argv) {
  // A reader that goes away (a FIFO's, a pager's) fails the write it was
  // given with EPIPE, which every writer reports, instead of ending the game.
  std::signal(SIGPIPE, SIG_IGN);
  return RunApp(CommandLine::Parse(argc, argv));
}
