#pragma once
// Where the data folder lives on a disk (the desktop, the phone) a finished
// write is already kept: FileDone() does nothing (StorageSync.cpp). In the
// browser the data folder is a copy in memory of the page's IndexedDB
// storage (web/storage.js mounts it and loads it before the game starts);
// FileDone() copies the folder back there (StorageSync.web.cpp), so a reload
// or a closed tab keeps every write that had finished.
//
// Lifecycle: call it after each write that leaves a complete file in the
// data folder (a rename over the store, a file moved aside, an appended
// line flushed). Cheap to call often: the browser copies at most one folder
// at a time and runs one more copy for everything finished meanwhile.
// Main thread only.
namespace StorageSync {
void FileDone();
}
