// The web's file calls (FileOps.cpp is the desktop's). Emscripten's file
// systems have neither renameat2 nor hard links; a page runs one game on one
// thread, so "never replaces" is a look at the name, then a rename. A rename
// is where a write is finished (the store replaced, a bad file moved aside),
// so that is where the data folder goes back to the browser's storage.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/FileOps.h"
#include "engine/StorageSync.h"

namespace {
int OpenFile(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

int RenameOver(const char* from, const char* to) {
  const int result = ::rename(from, to);
  if (result == 0) StorageSync::FileDone();
  return result;
}

int MoveWithoutReplacing(const char* from, const char* to) {
  struct stat st;
  if (::lstat(to, &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return RenameOver(from, to);
}
}  // namespace

const FileOps& FileOps::System() {
  static const FileOps ops{OpenFile, ::write, ::fsync, ::close, RenameOver, MoveWithoutReplacing, ::unlink};
  return ops;
}
