// The web's file calls (FileOps.cpp is the desktop's). Emscripten's file
// systems have neither renameat2 nor hard links; a page runs one game on one
// thread, so "never replaces" is a look at the name, then a rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/FileOps.h"

namespace {
int OpenFile(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

int MoveWithoutReplacing(const char* from, const char* to) {
  struct stat st;
  if (::lstat(to, &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from, to);
}
}  // namespace

const FileOps& FileOps::System() {
  static const FileOps ops{OpenFile, ::write, ::fsync, ::close, ::rename, MoveWithoutReplacing, ::unlink};
  return ops;
}
