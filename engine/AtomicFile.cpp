/*
 * Replaces a file by way of a temporary one: create, write the parts in order, flush if asked,
 * close, rename. The first failure sets the reason and skips the later steps, except closing and
 * removing the temporary file.
 */
#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace AtomicFile {

int CreateUnique(const FileOps& ops, const std::string& path, const char* infix, std::string& name) {
  static std::atomic<unsigned> count{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Process 42 with count 0 and infix ".tmp." gives "PATH.tmp.42.0". The counter is atomic, so
    // threads draw different numbers.
    name = path + infix + std::to_string(::getpid()) + "." + std::to_string(count++);
    int fd = ops.Open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Only a name already taken is worth another try; other errors go straight back with errno
    // intact.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(const FileOps& ops, int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    ssize_t n = ops.Write(fd, p + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // After 3 of 10 bytes, the next write starts at offset 3 with 7 left.
    done += static_cast<size_t>(n);
  }
  return true;
}

bool Replace(const FileOps& ops, const std::string& path, const std::vector<std::string_view>& parts, bool flush,
             std::string& why) {
  std::string tmp;
  const int fd = CreateUnique(ops, path, kTempInfix, tmp);
  if (fd < 0) {
    why = std::string("cannot create a temporary file (") + std::strerror(errno) + ")";
    return false;
  }
  bool ok = true;
  for (std::string_view part : parts)
    if (ok && !WriteAll(ops, fd, part.data(), part.size())) {
      why = std::string("cannot write (") + std::strerror(errno) + ")";
      ok = false;
    }
  if (ok && flush && ops.Fsync(fd) != 0) {
    why = std::string("cannot flush (") + std::strerror(errno) + ")";
    ok = false;
  }
  // Closes even after a failed write, so the descriptor is not leaked; testing ok last keeps the
  // earlier reason.
  if (ops.Close(fd) != 0 && ok) {
    why = std::string("cannot close (") + std::strerror(errno) + ")";
    ok = false;
  }
  if (ok && ops.Rename(tmp.c_str(), path.c_str()) != 0) {
    why = std::string("cannot rename into place (") + std::strerror(errno) + ")";
    ok = false;
  }
  if (!ok) ops.Unlink(tmp.c_str());
  return ok;
}

}  // namespace AtomicFile
