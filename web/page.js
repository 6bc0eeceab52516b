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
// And the page's side of sound. Browsers let a page's audio context run only
// once the player has touched the page (or pressed a key): until then SDL's
// context (Module.SDL2.audioContext) stays suspended and the game plays on
// silently. It is resumed at the first touch's end, click or key press, the
// events that let it run: SDL's own listeners resume it at a touch's start,
// too early, and at a mousedown, which SDL cancels after a touch, so on a
// phone they never would. A hidden page's sound stops (the browser would go
// on playing it while the game's frames are stopped) and starts again when it
// is shown; the game itself hears of both through SDL's window events
// (app/MainLoop.web.cpp runs the frame that tells it).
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
  const sound = () => Module.SDL2 && Module.SDL2.audioContext;
  // Not before the page's first gesture (a touch's start is none), which would
  // only have the browser warn. Safari's context may also be "interrupted" (a
  // call came in): the next touch resumes it as well.
  const resume = () => {
    const audio = sound();
    const allowed = !navigator.userActivation || navigator.userActivation.hasBeenActive;
    if (audio && allowed && !document.hidden && audio.state !== 'running' && audio.state !== 'closed') audio.resume();
  };
  for (const type of ['pointerdown', 'touchend', 'keydown']) window.addEventListener(type, resume, true);
  document.addEventListener('visibilitychange', () => {
    const audio = sound();
    if (audio && document.hidden) audio.suspend();
    else resume();
  });
})();
