#pragma once
// Helpers shared by the platform tests: a main-loop queue standing in for the
// engine's poster, a capture of the debug log, and a scratch directory.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"

// The engine's main loop as far as the SDKs can tell: posted actions wait
// here until Drain() runs them.
class MainLoopQueue {
 public:
  std::function<void(std::function<void()>)> Poster() {
    return [this](std::function<void()> action) { m_actions.push_back(std::move(action)); };
  }
  // Runs everything posted, including what the actions post meanwhile.
  int Drain() {
    int ran = 0;
    while (!m_actions.empty()) {
      std::vector<std::function<void()>> batch;
      batch.swap(m_actions);
      for (auto& action : batch) {
        action();
        ++ran;
      }
    }
    return ran;
  }
  size_t Waiting() const { return m_actions.size(); }

 private:
  std::vector<std::function<void()>> m_actions;
};

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "aq-platform-XXXXXX").string();
    m_path = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  const std::string& Path() const { return m_path; }
  std::string File(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

// Sends the debug log to a file for the test's lifetime and reads it back.
class LogCapture {
 public:
  LogCapture() : m_file(m_dir.File("log.txt")) {
    Log::SetQuiet(true);
    Log::OpenFile(m_file);
  }
  ~LogCapture() { Log::CloseFile(); }

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::ifstream in(m_file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const std::string& line : Lines()) n += line.find(text) != std::string::npos;
    return n;
  }
  bool Has(const std::string& text) const { return Count(text) > 0; }

 private:
  ScratchDir m_dir;
  std::string m_file;
};
