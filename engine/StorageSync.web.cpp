// The browser's copy of the data folder back to IndexedDB (StorageSync.cpp is
// the desktop's): web/storage.js holds the copy, its lock and its queue, and
// calls the two functions below from each save.
#include <emscripten.h>

#include "engine/Prefs.h"
#include "engine/StorageSync.h"

namespace {
Prefs* g_prefs = nullptr;
void (*g_savesFailing)() = nullptr;

// clang-format off
EM_JS(void, SaveDataFolder, (), {
  if (Module.aqueductStorage) Module.aqueductStorage.save();
});
// clang-format on
void AskToSave() { SaveDataFolder(); }
}  // namespace

// Under the page's lock, with the stored prefs.json in the folder: this tab's
// changes merged into it. Bit 1: the merge is in the file; bit 2: a level
// passed was among the changes.
extern "C" EMSCRIPTEN_KEEPALIVE int aqueduct_storage_merge() {
  if (!g_prefs) return 0;
  const Prefs::KeeperSave save = g_prefs->SaveForKeeper();
  return (save.written ? 1 : 0) | (save.levelPassed ? 2 : 0);
}

// How the save ended: `kept`, the folder reached the database; else its
// changes merge again next time. `failedInRow`: the page's count of failures.
extern "C" EMSCRIPTEN_KEEPALIVE void aqueduct_storage_done(int kept, int failedInRow) {
  if (g_prefs) g_prefs->KeeperDone(kept != 0);
  if (!kept && failedInRow == StorageSync::kFailuresBeforeNotice && g_savesFailing) g_savesFailing();
}

void StorageSync::FileDone() { AskToSave(); }

void StorageSync::KeepPrefs(Prefs& prefs, void (*savesFailing)()) {
  g_prefs = &prefs;
  g_savesFailing = savesFailing;
  prefs.KeptElsewhere(AskToSave);
}
