/*
 * Swaps an environment variable's value, copying the old one first because setenv may invalidate
 * getenv's pointer.
 */
#include "engine/sdl/ScopedEnv.h"

#include <cstdlib>

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name) {
  if (const char* old = std::getenv(name)) m_previous = old;
  setenv(name, value, 1);
}

ScopedEnv::~ScopedEnv() {
  if (m_previous)
    setenv(m_name.c_str(), m_previous->c_str(), 1);
  else
    unsetenv(m_name.c_str());
}
