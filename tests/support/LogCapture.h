/*
 * Lines opens and reads the log file afresh on each call, and Count and Has build on it, so one
 * object can be asked repeatedly while the test goes on logging.
 */
#pragma once
// Sends the debug log to a file for the test's lifetime and reads it back.
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "support/ScratchDir.h"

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
  // Must stay declared before m_file, whose initialiser calls m_dir.File.
  ScratchDir m_dir;
  std::string m_file;
};
