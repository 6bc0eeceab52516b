// The game's data folder (prefs.json, analytics.jsonl) in the browser's
// IndexedDB, so progress survives a reload, a closed tab and a restart.
//
// Before the game starts, the folder is mounted at /data (IDBFS) and filled
// from the stored copy; main() waits for that (a run dependency), so the
// first prefs the game reads are the stored ones. The game calls save()
// after every finished write (engine/StorageSync.web.cpp: a rename over the
// store, a file moved aside, an appended analytics line); a save copies the
// folder back to IndexedDB, one copy at a time, with one more queued for
// whatever finished while a copy ran. The page going away saves once more.
// Module.aqueductStorage.saved counts finished copies (the browser test
// waits on it before a reload).
(function () {
  const dir = '/data';
  Module.arguments = (Module.arguments || []).concat(['--data-dir', dir]);
  const storage = {
    dir: dir,
    saved: 0,
    failed: 0,
    running: false,
    again: false,
    save() {
      if (storage.running) {
        storage.again = true;
        return;
      }
      storage.running = true;
      FS.syncfs(false, err => {
        storage.running = false;
        if (err) {
          storage.failed++;
          console.warn('aqueduct: cannot save ' + dir + ' to the browser storage (' + err + ')');
        } else {
          storage.saved++;
        }
        if (storage.again) {
          storage.again = false;
          storage.save();
        }
      });
    },
  };
  Module.aqueductStorage = storage;
  Module.preRun = [].concat(Module.preRun || [], () => {
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
    addRunDependency('aqueduct-data');
    FS.syncfs(true, err => {
      // Without the browser's storage (private modes may refuse it) the game
      // still plays; its progress then lasts as long as the page.
      if (err) console.warn('aqueduct: cannot read ' + dir + ' from the browser storage (' + err + '); progress lasts until the page closes');
      removeRunDependency('aqueduct-data');
    });
  });
  addEventListener('pagehide', () => storage.save());
})();
