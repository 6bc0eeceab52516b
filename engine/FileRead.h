#pragma once
// Reading a whole file the game did not write itself (preferences, configs,
// scripts) without trusting it: only a regular file, opened without blocking
// (a FIFO or a device never stalls the game), and at most `limit` bytes (a
// file that is too big, or /dev/zero behind a symlink, never fills memory).
#include <cstddef>
#include <string>

namespace FileRead {
constexpr size_t kConfigLimit = size_t{1} << 20;   // prefs.json and the config files
constexpr size_t kScriptLimit = size_t{16} << 20;  // --script files

enum class Result { Ok, Missing, Failed };

// The file's bytes in `text`; Missing when nothing has the name; Failed with
// the reason in `why` ("not a regular file", "larger than 1048576 bytes", or
// the system's reason).
Result Regular(const std::string& path, size_t limit, std::string& text, std::string& why);
}  // namespace FileRead
