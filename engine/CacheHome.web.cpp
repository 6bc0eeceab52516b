// The browser's cache home (CacheHome.cpp is the desktop's): none.
#include "engine/CacheHome.h"

std::optional<std::string> DefaultCacheDir() { return std::nullopt; }
