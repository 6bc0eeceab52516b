#pragma once
// Writing a file so that no reader ever sees it half-written: a new file of a
// unique name beside it (opened O_EXCL | O_NOFOLLOW, so a name planted there,
// or a symlink, is never written through), filled, flushed to disk when asked,
// then renamed over the target. A crash at any point leaves the old file or
// the new one, and at worst a temporary file "PATH<infix><pid>.<n>".
#include <string>
#include <string_view>
#include <vector>

#include "engine/FileOps.h"

namespace AtomicFile {

// The infix of the temporary files Replace leaves behind when killed.
inline constexpr const char* kTempInfix = ".tmp.";

// Creates a new file named PATH + infix + "<pid>.<count>" (a name no other
// process or writer uses), write-only. -1 with errno on failure.
int CreateUnique(const FileOps& ops, const std::string& path, const char* infix, std::string& name);

// Writes every byte, going on after short writes and EINTR; false with errno.
bool WriteAll(const FileOps& ops, int fd, const void* data, size_t size);

// Replaces `path` with the concatenation of `parts`, through a temporary file
// (infix kTempInfix). `flush`: fsync the file before the rename (a file that
// must survive a power cut; a disposable one may skip it). False with the
// reason in `why`; the temporary file is removed then.
bool Replace(const FileOps& ops, const std::string& path, const std::vector<std::string_view>& parts, bool flush,
             std::string& why);

}  // namespace AtomicFile
