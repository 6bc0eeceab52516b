// The disk keeps what was written (StorageSync.web.cpp is the browser's).
#include "engine/StorageSync.h"

void StorageSync::FileDone() {}

void StorageSync::KeepPrefs(Prefs&, void (*)()) {}
