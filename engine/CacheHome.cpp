/*
 * Reads the cache path from the environment; a variable set to an empty string counts as unset.
 */
#include "engine/CacheHome.h"

#include <cstdlib>

std::optional<std::string> DefaultCacheDir() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/aqueduct";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/aqueduct";
  return std::string();
}
