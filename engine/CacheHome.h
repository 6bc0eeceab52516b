#pragma once
// Where the game keeps files it can always make again (the raster cache,
// engine/RasterCache.h): $XDG_CACHE_HOME/aqueduct, else $HOME/.cache/aqueduct,
// else "" (a cache is wanted but there is no place for it: the cache says so).
// None in the browser (CacheHome.web.cpp): its file system is memory, where a
// cache would only hold every picture twice.
#include <optional>
#include <string>

std::optional<std::string> DefaultCacheDir();
