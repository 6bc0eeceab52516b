// The game's data folder (prefs.json, analytics.jsonl) in the browser's
// IndexedDB, so progress survives a reload, a closed tab and a restart.
//
// Before the game starts, the folder is mounted at /data (IDBFS) and filled
// from the stored copy; main() waits for that (a run dependency), so the
// first prefs the game reads are the stored ones.
//
// Other tabs of the game hold copies of the folder too, and save them to the
// same database: a save is never a plain copy of this tab's folder over
// theirs. The game asks for a save after every change of its prefs and every
// finished write (engine/StorageSync.web.cpp); a save then, under a Web Lock
// that every tab of the site shares (navigator.locks), reads the stored
// prefs.json into the folder, has the game merge its own changes into it
// (_aqueduct_storage_merge: engine/Prefs' merge, the desktop's, by which no
// pass is lost: levels passed and perfect passes by maximum, moves and hints
// by minimum) and writes the folder back. One save runs at a time, with one
// more queued for whatever changed while it ran; the page going away saves
// once more.
//
// A save that fails (the site's data cleared in another tab closes the
// database under this one; a full disk) is tried again at once, then after
// longer and longer pauses: each time the database is opened afresh and the
// whole folder held in memory written to it. The game hears of every outcome
// (_aqueduct_storage_done) and tells the player after the third failure in a
// row. At the first pass, the page asks the browser to keep its storage
// (navigator.storage.persist()) and logs the answer.
//
// Module.aqueductStorage.saved counts saves that reached the database and
// .failed those that did not, .failedInRow the latest run of failures (the
// browser test waits on them). failWritesForTest(n) makes the next n writes
// fail, for the test of what a failing save does.
(function () {
  const dir = '/data';
  const prefsPath = dir + '/prefs.json';
  const lockName = 'aqueduct-data';
  const retryMs = failures => (failures <= 1 ? 0 : Math.min(30000, 500 * 2 ** (failures - 2)));
  Module.arguments = (Module.arguments || []).concat(['--data-dir', dir]);

  const idb = {
    // The database IDBFS keeps open, or a new connection; a connection the
    // browser closes (site data cleared) or another tab wants gone is
    // forgotten, so the next save opens a new one.
    open() {
      return new Promise((resolve, reject) => IDBFS.getDB(dir, (err, db) => {
        if (err || !db) return reject(err || new Error('the database did not open'));
        if (!db.aqueductWatched) {
          db.aqueductWatched = true;
          const lost = why => {
            if (IDBFS.dbs[dir] === db) delete IDBFS.dbs[dir];
            storage.whole = true;
            console.warn('aqueduct: the browser storage was ' + why + '; the next save opens it again');
          };
          db.onclose = () => lost('closed under the page (site data cleared?)');
          db.onversionchange = () => {
            db.close();
            lost('asked to close by another page');
          };
        }
        resolve(db);
      }));
    },
    forget() {
      const db = IDBFS.dbs[dir];
      delete IDBFS.dbs[dir];
      try {
        if (db) db.close();
      } catch (e) {}
    },
    // The stored entry of `path` ({ timestamp, mode, contents }), or undefined.
    read(db, path) {
      return new Promise((resolve, reject) => {
        const get = db.transaction([IDBFS.DB_STORE_NAME], 'readonly').objectStore(IDBFS.DB_STORE_NAME).get(path);
        get.onsuccess = () => resolve(get.result);
        get.onerror = e => {
          e.preventDefault();
          reject(get.error);
        };
      });
    },
    // The folder to the database: the files whose times differ from the
    // stored ones' (or with `whole`, every file) put, the stored files the
    // folder no longer has deleted, in one transaction.
    write(db, whole) {
      if (storage.failingWrites > 0) {
        storage.failingWrites--;
        return Promise.reject(new Error('a failure the test asked for'));
      }
      return new Promise((resolve, reject) => {
        const tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        const store = tx.objectStore(IDBFS.DB_STORE_NAME);
        tx.oncomplete = () => resolve();
        tx.onerror = e => e.preventDefault();  // the transaction aborts: onabort
        tx.onabort = () => reject(tx.error || new Error('the transaction was aborted'));
        const fail = e => {
          reject(e);
          try {
            tx.abort();
          } catch (ignored) {}
        };
        IDBFS.getLocalSet(FS.lookupPath(dir).node.mount, (err, local) => {
          if (err) return fail(err);
          const times = {};
          store.index('timestamp').openKeyCursor().onsuccess = e => {
            const cursor = e.target.result;
            if (cursor) {
              times[cursor.primaryKey] = cursor.key.getTime();
              return cursor.continue();
            }
            // Folders before the files in them, as IDBFS reads them back.
            for (const path of Object.keys(local.entries).sort()) {
              if (!whole && times[path] === local.entries[path].timestamp.getTime()) continue;
              IDBFS.loadLocalEntry(path, (err, entry) => (err ? fail(err) : store.put(entry, path)));
            }
            for (const path of Object.keys(times)) if (!local.entries[path]) store.delete(path);
          };
        });
      });
    },
  };

  const storage = {
    dir: dir,
    saved: 0,
    failed: 0,
    failedInRow: 0,
    running: false,
    again: false,
    whole: false,  // the next save opens the database afresh and writes the whole folder
    merging: false,
    askedToPersist: false,
    failingWrites: 0,
    failWritesForTest(n) {
      storage.failingWrites = n;
    },
    save() {
      if (storage.merging) return;  // the merge's own write, saved by the save that runs it
      if (storage.running) {
        storage.again = true;
        return;
      }
      storage.running = true;
      storage.again = false;
      const once = () => saveOnce();
      const locked = navigator.locks ? navigator.locks.request(lockName, once) : once();
      locked.then(() => finished(null), finished);
    },
  };

  // Under the lock: the stored prefs.json into the folder (when there is one:
  // a cleared site leaves this tab's copy as it is), the game's merge, the
  // folder out.
  async function saveOnce() {
    const whole = storage.whole;
    if (whole) idb.forget();
    const db = await idb.open();
    const stored = await idb.read(db, prefsPath);
    if (stored && stored.contents) {
      await new Promise((resolve, reject) => IDBFS.storeLocalEntry(prefsPath, stored, e => (e ? reject(e) : resolve())));
    }
    let merged = 0;
    if (typeof _aqueduct_storage_merge === 'function') {
      storage.merging = true;
      try {
        merged = _aqueduct_storage_merge();
      } finally {
        storage.merging = false;
      }
    }
    if (merged & 2) askToPersist();
    await idb.write(db, whole);
    storage.whole = false;
    if (whole) console.info('aqueduct: the whole data folder saved to the browser storage, opened afresh');
  }

  function finished(err) {
    storage.running = false;
    if (err) {
      storage.failed++;
      storage.failedInRow++;
      storage.whole = true;
      console.warn('aqueduct: cannot save ' + dir + ' to the browser storage (' + err + '); failure ' +
                   storage.failedInRow + ' in a row, trying again with the storage opened afresh');
    } else {
      storage.saved++;
      storage.failedInRow = 0;
    }
    if (typeof _aqueduct_storage_done === 'function') _aqueduct_storage_done(err ? 0 : 1, storage.failedInRow);
    if (err) setTimeout(() => storage.save(), retryMs(storage.failedInRow));
    else if (storage.again) storage.save();
  }

  // Once a page: the browser may then keep the site's storage when it runs
  // short of space, instead of clearing it with the rest.
  function askToPersist() {
    if (storage.askedToPersist) return;
    storage.askedToPersist = true;
    if (!navigator.storage || !navigator.storage.persist) {
      console.info('aqueduct: persistent storage: this browser cannot be asked for it');
      return;
    }
    navigator.storage.persist().then(
      granted => console.info('aqueduct: persistent storage ' + (granted ? 'granted' : 'not granted')),
      e => console.warn('aqueduct: persistent storage: the browser refused the question (' + e + ')'));
  }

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
