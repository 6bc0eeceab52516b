// The browser's copy of the data folder back to IndexedDB (StorageSync.cpp is
// the desktop's): web/storage.js holds the copy and its queue.
#include <emscripten.h>

#include "engine/StorageSync.h"

namespace {
// clang-format off
EM_JS(void, SaveDataFolder, (), {
  if (Module.aqueductStorage) Module.aqueductStorage.save();
});
// clang-format on
}  // namespace

void StorageSync::FileDone() { SaveDataFolder(); }
