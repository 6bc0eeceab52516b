/*
 * Builds each line in full before taking the mutex, then writes it to both outputs under that one
 * lock, so lines from several threads do not mix. The frame number is atomic because it is read
 * outside the lock.
 */
#include "engine/Log.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace Log {
namespace {
std::atomic<int64_t> g_frame{0};
std::mutex g_mutex;
std::ofstream g_file;
bool g_quiet = false;

void Write(std::string_view prefix, std::string_view message) {
  std::string line = "[frame " + std::to_string(g_frame.load()) + "] ";
  line += prefix;
  line += message;
  line += '\n';
  std::lock_guard lock(g_mutex);
  if (!g_quiet) std::fwrite(line.data(), 1, line.size(), stderr);
  // Flushed per line, so the file is current even if the program dies.
  if (g_file.is_open()) g_file << line << std::flush;
}
}  // namespace

void SetFrame(int64_t frame) { g_frame = frame; }
int64_t Frame() { return g_frame; }

bool OpenFile(const std::string& path) {
  std::lock_guard lock(g_mutex);
  // A stream that is already open refuses another open, so close first.
  g_file.close();
  g_file.open(path, std::ios::trunc);
  return g_file.is_open();
}

void CloseFile() {
  std::lock_guard lock(g_mutex);
  g_file.close();
}

void SetQuiet(bool quiet) { g_quiet = quiet; }

void Info(std::string_view message) { Write("", message); }
void Warn(std::string_view message) { Write("warning: ", message); }
void Error(std::string_view message) { Write("error: ", message); }

}  // namespace Log
