/*
 * Opens the path first and then checks the open descriptor, so the type and size tests apply to
 * the very file that is read, even if the name is replaced meanwhile. Size is tested twice, from
 * fstat and again as bytes arrive. Once the file is open, a failure only sets why and result, so
 * each path reaches the one close at the end.
 */
#include "engine/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace FileRead {

Result Regular(const std::string& path, size_t limit, std::string& text, std::string& why) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Result::Missing;
    why = std::strerror(errno);
    return Result::Failed;
  }
  struct stat st {};
  Result result = Result::Ok;
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
    result = Result::Failed;
  } else if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
    result = Result::Failed;
  } else if (static_cast<unsigned long long>(st.st_size) > limit) {
    why = "larger than " + std::to_string(limit) + " bytes";
    result = Result::Failed;
  } else {
    std::string data;
    data.reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    // Read to the end, not to st_size: a file may grow while it is read.
    while (result == Result::Ok) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::strerror(errno);
        result = Result::Failed;
      } else if (n == 0) {
        break;
      } else if (data.size() + static_cast<size_t>(n) > limit) {
        // Tested before the append, so data never passes limit: with limit 10 and 8 bytes held, 2
        // more fit and 3 fail.
        why = "larger than " + std::to_string(limit) + " bytes";
        result = Result::Failed;
      } else {
        data.append(chunk, static_cast<size_t>(n));
      }
    }
    // On failure the caller's text keeps its old value.
    if (result == Result::Ok) text = std::move(data);
  }
  ::close(fd);
  return result;
}

}  // namespace FileRead
