// What the page asks of the game, in the game's own scope (a --pre-js).
//
//   aqueduct.dump()    the scene as the script command `dump` writes it: the
//                      frame, the scene's name and every object with its
//                      drawn rectangle in canvas units (720 x 1280) and its
//                      behaviours' fields; null before the game runs
//   aqueduct.dataFile(name)  a file of the data folder as text ("prefs.json",
//                      "analytics.jsonl"), or null when there is none
//   aqueduct.storage   the data folder's copies to IndexedDB (storage.js)
//   aqueduct.memoryBytes()  the size of the game's memory (WebAssembly's heap)
//
// And the page's side of pausing: a hidden page's sound stops (the browser
// would go on playing it while the game's frames are stopped) and starts
// again when it is shown; the game itself hears of both through SDL's
// window events (app/MainLoop.web.cpp runs the frame that tells it).
(function () {
  window.aqueduct = {
    dump() {
      if (typeof _aqueduct_dump !== 'function' || !runtimeInitialized) return null;
      return JSON.parse(UTF8ToString(_aqueduct_dump()));
    },
    dataFile(name) {
      try {
        return FS.readFile(Module.aqueductStorage.dir + '/' + name, { encoding: 'utf8' });
      } catch (e) {
        return null;
      }
    },
    storage: Module.aqueductStorage,
    memoryBytes() {
      return HEAP8.length;
    },
  };
  document.addEventListener('visibilitychange', () => {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (!audio) return;
    if (document.hidden) audio.suspend();
    else audio.resume();
  });
})();
