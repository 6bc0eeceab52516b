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
// The browser's back (a phone's back key) is the game's back. Once the game
// runs the page keeps entries of its own in the tab's history above the one
// it was opened at, so the browser's back comes to the page as a popstate
// onto one of them instead of leaving it. The page hands it to the game
// (_aqueduct_back: board to level grid, a dialog closes, an ad closes once it
// may). Where the game's back would leave the game (the home screen with
// nothing open), the game says so and the page goes on back to the page
// before, the game still running under it: coming forward again finds it as
// it was (the game does not quit in a page, app/HostServices.web.cpp).
// Chromium's back skips every entry of a page that pushed one without a
// gesture of the player's (a touch, a click, a key) since its last push,
// until the next gesture: an entry pushed at the start, or again after a
// back, would have the next back leave the page. So the page pushes at a
// gesture, one entry each, up to RESERVE: the backs in a row from a dialog
// on the board (an ad between) to the home screen all land on the page's
// entries, and the player's next touches make them up again.
const RESERVE = 6;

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

  // The history entry the page is on: 0 the one it was opened at, 1 and up its own.
  const depthOf = state => (state && typeof state.aqueductBack === 'number' ? state.aqueductBack : 0);
  let depth = depthOf(history.state);
  let running = false;  // the game has started
  const push = () => {
    depth += 1;
    history.pushState({ aqueductBack: depth }, '');
  };
  Module.postRun = [].concat(Module.postRun || [], () => {
    running = true;
    push();
  });
  // The events that are a gesture (Escape is none), each one's push the one
  // it lets count; a mouse's press that only follows a touch is no second one.
  const gesture = event => {
    if (event.type === 'keydown' && (event.key === 'Escape' || event.repeat)) return;
    if (event.type === 'mousedown' && event.sourceCapabilities && event.sourceCapabilities.firesTouchEvents) return;
    const active = !navigator.userActivation || navigator.userActivation.isActive;
    if (running && active && depth < RESERVE) push();
  };
  for (const type of ['touchend', 'mousedown', 'keydown']) window.addEventListener(type, gesture, true);
  window.addEventListener('popstate', event => {
    const to = depthOf(event.state);
    const back = to < depth;
    depth = to;
    if (!running || !back) return;  // forward again: nothing to do
    if (typeof _aqueduct_back === 'function' && _aqueduct_back()) return;
    console.debug('aqueduct: back leaves the game\'s page');
    history.go(-(depth + 1));  // past the entries below, which are this page's too
  });
  // Back in this tab from the browser's cache (forward from the page before):
  // on the entry it was opened at, the next gestures push the entries again.
  window.addEventListener('pageshow', event => {
    if (event.persisted) depth = depthOf(history.state);
  });
})();
