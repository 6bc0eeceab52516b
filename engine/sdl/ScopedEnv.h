#pragma once
// Sets an environment variable for the span of a scope and puts back what was
// there before (its old value, or nothing), so a setting meant for one library
// call is not inherited by the processes the game starts later.
// Main thread only: the environment is process-wide.
#include <optional>
#include <string>

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string m_name;
  std::optional<std::string> m_previous;
};
