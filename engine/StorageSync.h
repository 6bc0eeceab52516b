#pragma once
// Where the data folder lives on a disk (the desktop, the phone) a finished
// write is already kept: FileDone() and KeepPrefs() do nothing
// (StorageSync.cpp). In the browser the data folder is a copy in memory of
// the page's IndexedDB storage (web/storage.js mounts it and loads it before
// the game starts), which other tabs of the game write as well:
// FileDone() asks the page to save the folder there (StorageSync.web.cpp),
// so a reload or a closed tab keeps every write that had finished, and after
// KeepPrefs() every change of the prefs asks the same. Each such save, under
// a lock all the site's tabs share, puts the stored prefs.json in the folder,
// merges this tab's changes into it (Prefs::SaveForKeeper) and writes the
// folder back, so no tab's pass is lost to another's save.
//
// Lifecycle: KeepPrefs() once, after the store's Open. Call FileDone() after
// each write that leaves a complete file in the data folder (a rename over
// the store, a file moved aside, an appended line flushed). Cheap to call
// often: the page saves one folder at a time and one more for everything
// finished meanwhile. Main thread only.
class Prefs;

namespace StorageSync {
// Saves that failed this many times in a row are told to the player.
constexpr int kFailuresBeforeNotice = 3;

void FileDone();
// `savesFailing` is called (from outside a frame) at the kFailuresBeforeNotice-th
// failure in a row; a save that succeeds starts the count again.
void KeepPrefs(Prefs& prefs, void (*savesFailing)());
}  // namespace StorageSync
