#pragma once
// The file calls the preferences store makes, as a table of functions, so a
// test can trace their order (the temporary file flushed before the rename)
// or make one of them fail. System() holds the real POSIX calls; a store keeps
// a reference to its table, which must outlive it.
#include <sys/types.h>

struct FileOps {
  int (*Open)(const char* path, int flags, mode_t mode);
  ssize_t (*Write)(int fd, const void* data, size_t size);
  int (*Fsync)(int fd);
  int (*Close)(int fd);
  int (*Rename)(const char* from, const char* to);     // replaces `to`
  int (*MoveAside)(const char* from, const char* to);  // never replaces: EEXIST when `to` exists
  int (*Unlink)(const char* path);

  static const FileOps& System();
};
