#include "engine/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/AtomicFile.h"

namespace OutputFile {

namespace {

// Why opening `path` failed with `error` (errno).
std::string OpenFailure(const std::string& path, int error) {
  struct stat st {};
  if (error == ENXIO && ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) return "a FIFO nobody reads";
  if (error == EISDIR) return "a folder";
  return std::strerror(error);
}

// Opens what is already there and is not a regular file, without waiting,
// then makes the descriptor blocking for the writes. -1 with `why`.
int OpenThrough(const FileOps& ops, const std::string& path, int flags, std::string& why) {
  const int fd = ops.Open(path.c_str(), flags | O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = OpenFailure(path, errno);
    return -1;
  }
  const int now = ::fcntl(fd, F_GETFL);
  if (now < 0 || ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK) != 0) {
    why = std::strerror(errno);
    ops.Close(fd);
    return -1;
  }
  return fd;
}

// The file a symlink leads to, so that replacing it keeps the link; `path`
// itself when it is no link.
std::string LinkedFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

}  // namespace

bool Write(const FileOps& ops, const std::string& path, const std::vector<std::string_view>& parts, bool flush,
           std::string& why) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      why = std::strerror(errno);
      return false;
    }
    return AtomicFile::Replace(ops, path, parts, flush, why);  // a new file
  }
  if (S_ISDIR(st.st_mode)) {
    why = "a folder";
    return false;
  }
  if (S_ISREG(st.st_mode)) return AtomicFile::Replace(ops, LinkedFile(path), parts, flush, why);
  // A device, a FIFO, a socket: written through. Nothing here is flushed to
  // disk: none of them is a file on one.
  const int fd = OpenThrough(ops, path, 0, why);
  if (fd < 0) return false;
  bool ok = true;
  for (std::string_view part : parts)
    if (ok && !AtomicFile::WriteAll(ops, fd, part.data(), part.size())) {
      why = std::strerror(errno);
      ok = false;
    }
  if (ops.Close(fd) != 0 && ok) {
    why = std::strerror(errno);
    ok = false;
  }
  return ok;
}

int OpenStream(const std::string& path, std::string& why) {
  const int fd = OpenThrough(FileOps::System(), path, O_CREAT, why);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
    why = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace OutputFile
