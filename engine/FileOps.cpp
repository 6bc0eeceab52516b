#include "engine/FileOps.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {
int OpenFile(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

int MoveWithoutReplacing(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without RENAME_NOREPLACE: a hard link fails just as well
  // when the name is taken.
  if (::link(from, to) != 0) return -1;
  return ::unlink(from);
}
}  // namespace

const FileOps& FileOps::System() {
  static const FileOps ops{OpenFile, ::write, ::fsync, ::close, ::rename, MoveWithoutReplacing, ::unlink};
  return ops;
}
