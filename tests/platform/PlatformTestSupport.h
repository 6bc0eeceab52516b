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
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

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

