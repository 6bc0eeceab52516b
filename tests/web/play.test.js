// The web version played as on a phone, in Debian's chromium: a portrait
// viewport at three device pixels per CSS pixel, with touch, under the
// browser's rule that a page's sound waits for a gesture. From the launch to
// the home screen (silent until a touch on the canvas, then the music; the
// music switch off and on, heard or not), Play, the beginner pack (and back
// with Escape, and in again by Tab and Enter), on level 1 a drag by finger and by mouse (the
// turn's cue silent with the sounds off, heard once the settings panel
// switches them on) and a second finger that turns nothing, then level 1
// solved by taps worked out from the game's own dump, the water at the drain
// and the level-complete panel; the page hidden and shown again (pause and
// resume, the app-open ad on return); the progress
// read back after a reload with the network gone (the service worker serves
// the site, and the backdrop the page shows around the canvas); a corrupt
// stored prefs.json moved aside; the settings on a browser that asks for
// reduced motion (on until the player chooses, no full-screen switch); the
// home screen's link and invitation (share sheet, clipboard) and level 5's
// rate prompt opening the store's page; the home screen at a landscape and a
// tablet viewport; the browser's back as the game's back (from the board to
// the level grid and on, a panel closed, a touch between two backs) and, on
// the home screen, back to the page before with the game still there (and
// Escape there ending nothing). Over the whole run: the site within its download budget
// (2.0 MB gzipped) with no file in it twice, every text of the game and every one drawn with its
// glyphs in the site's cut fonts, and the console quiet (the game's ordinary
// log at debug level, no warning). Every screen is saved as a PNG in
// the output folder, with log.txt (the game's log) and measures.json: the
// gzip size of the site and of each file, the console's messages by level,
// navigation to the first drawn frame, frames per
// second while the loading bar fills and while tiles turn, how long the
// page had the two-finger tap's first finger down, the page's memory and the run's
// length (written down, never asserted).
//
// Every wait follows the game's own progress, never the clock: a screen is
// left to settle for the frames its slides take at 60 frames a second (the
// game's clock moves at least a 60th of a second a frame, so a slower machine
// needs no more of them), and a condition is waited for within a number of
// frames. The loading bar fills by a step a frame, so its wait is all frames
// (and the bar must keep rising). The clock only guards against a game that
// has stopped: no new frame for STALL_MS fails the wait. The browser's own
// work (a page's start, a tab, the audio context, storage) is given a number
// of frames as well, or where playwright waits by itself, BROWSER_MS.
//
//   node play.test.js SITE_DIR OUT_DIR     (CHROMIUM chooses the browser)
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require('playwright-core');
const { serve } = require('./serve');
const { solve } = require('./solver');

const site = path.resolve(process.argv[2] || 'build-web/site');
const out = path.resolve(process.argv[3] || 'build-web/test-web');
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';
const NO_ADS = '?arg=--ads&arg=fill=0';
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// Chrome's own rule for sound, named so that no default can change it: a
// page's audio context starts suspended and may run only once the page has
// had a gesture. ("user-gesture-required" would hold back media elements but
// let a same-origin page's Web Audio run from the start.)
const AUTOPLAY = '--autoplay-policy=document-user-activation-required';

const measures = {};
const log = [];
// The console's messages by level (playwright's types: debug, log, warning,
// error, ...), the game's log lines ("[frame N] ...") among them that are
// not at the level of theirs, and the warnings with their texts.
const consoleLevels = {};
const misleveled = [];
const warnings = [];
let shot = 0;

function check(ok, what) {
  if (!ok) throw new Error('web test: ' + what);
}

// Through the DevTools protocol: playwright's own screenshot gives the page a
// user gesture (as its evaluate does, peek below).
async function screenshot(page, name) {
  const file = path.join(out, `${String(++shot).padStart(2, '0')}-${name}.png`);
  page.cdp = page.cdp || await page.context().newCDPSession(page);
  const { width, height } = page.viewportSize();
  const clip = { x: 0, y: 0, width, height, scale: PHONE.deviceScaleFactor };
  fs.writeFileSync(file, Buffer.from((await page.cdp.send('Page.captureScreenshot', { format: 'png', clip })).data, 'base64'));
}

// The value of a script in the page, read without giving the page a user
// gesture: playwright's own evaluate counts as one, which would let sound
// start (or a tab open) before any touch.
async function peek(page, expression) {
  page.cdp = page.cdp || await page.context().newCDPSession(page);
  const { result, exceptionDetails } = await page.cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (exceptionDetails) throw new Error(`web test: ${expression}: ${exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text}`);
  return result.value;
}

// Every text the game drew in a dump the test read: each must have its
// glyphs in the site's fonts, which are cut to the game's characters.
const textsSeen = new Set();
async function dumpOf(page) {
  const dump = await peek(page, 'window.aqueduct && window.aqueduct.dump()');
  if (dump) for (const o of dump.objects) if (o.active && typeof o.text === 'string') textsSeen.add(o.text);
  return dump;
}

// The frames a screen needs to settle, at 60 a second, from the game's code
// (with a margin): a scene's entrance (CameraScene: the camera 1 s, the
// panels 0.5 s; Pipe: the tiles' first turn 1 s), a tile's turn (Pipe: 0.5
// s), the level-complete panel (GameOverPanel: its stars full 2.5 s after
// it), a key's or a tap's effect (the next frames).
const FRAMES = { sceneIn: 60 + 30, turn: 30 + 15, levelComplete: 150 + 30, shown: 30, key: 10, tapGap: 8 };
const LOADING_FRAMES = 1112;  // LoadingScreen.h: the bar from empty to full, a step a frame
const POLL_MS = 100;
// Guards, the only clock: no new frame for this long means the game has
// stopped; a page may take this long to start the game (fetching and
// compiling it); playwright's own waits (a navigation, a tab's load).
const STALL_MS = 15000;
const START_MS = 60000;
const BROWSER_MS = 60000;

// Polls `ready` (given the dump, null until the game runs; it may be async)
// until it returns something truthy, within `frames` of the game's frames.
// Fails sooner when `moving` (the dump's frame by default) stands still for
// STALL_MS, or when the game has not started START_MS after the wait began.
async function until(page, what, ready, { frames = 600, moving = d => d.frame } = {}) {
  const began = Date.now();
  let first = null, mark, markAt = began;
  for (;;) {
    const dump = await dumpOf(page);
    const found = await ready(dump);
    if (found) return found;
    const now = Date.now();
    if (dump) {
      if (!first) first = { frame: dump.frame, at: now };
      const m = moving(dump);
      if (m !== mark) [mark, markAt] = [m, now];
      const drawn = dump.frame - first.frame;
      const where = `scene ${dump.scene}, ${drawn} frames in ${((now - began) / 1000).toFixed(1)} s`;
      if (drawn > frames) throw new Error(`web test: ${what}: not within ${frames} frames (${where})`);
      if (now - markAt > STALL_MS) throw new Error(`web test: ${what}: the game stood still for ${STALL_MS / 1000} s (${where})`);
    } else if (now - began > START_MS) {
      throw new Error(`web test: ${what}: the game had not started ${START_MS / 1000} s after the wait began`);
    }
    await page.waitForTimeout(POLL_MS);
  }
}

// Polls `test` (given the dump) until it returns something truthy.
const waitFor = (page, what, test, frames = 600) => until(page, what, d => d && test(d), { frames });

// Once the game has drawn `n` more frames.
async function afterFrames(page, n) {
  const from = (await until(page, 'the game', d => d)).frame;
  await until(page, `${n} frames`, d => d && d.frame >= from + n, { frames: n + 1 });
}

const scene = name => dump => dump.scene === name && dump;
// The active object whose path ends with `suffix` (and whose fields match).
function object(dump, suffix, fields = {}) {
  return dump.objects.find(o => o.active && o.path.endsWith(suffix) &&
                                Object.entries(fields).every(([k, v]) => o[k] === v));
}

// The page's point (CSS pixels) at the centre of a drawn rectangle (canvas
// units, 720 x 1280), and the rectangle's width in CSS pixels.
async function centreOf(page, rect) {
  const box = await peek(page, `(r => ({ x: r.x, y: r.y, width: r.width, height: r.height }))(
    document.querySelector('canvas').getBoundingClientRect())`);
  return { x: box.x + (rect[0] + rect[2] / 2) * box.width / 720, y: box.y + (rect[1] + rect[3] / 2) * box.height / 1280,
           width: rect[2] * box.width / 720 };
}

// A finger on the centre of a drawn rectangle.
async function tapRect(page, rect) {
  const { x, y } = await centreOf(page, rect);
  await page.touchscreen.tap(x, y);
}

// Once the game has run a frame after whatever the page got until now: its
// frame runs in the same batch of animation frame callbacks as this one, before
// the test can send the page anything more. One frame and no more, since a
// finger held still for half a second of the game's time is a long press: a
// tap's steps must not outlast that on a slow machine.
async function nextFrame(page) {
  await peek(page, 'new Promise(resolve => requestAnimationFrame(resolve))');
}

// Listens after the game's sound output (SDL's script processor node): the
// blocks of sound the browser pulls through it and their loudest sample. A
// suspended audio context pulls none.
const METER = `(() => {
  const sdl = Module.SDL2, context = sdl.audioContext, meter = context.createScriptProcessor(1024, 2, 1);
  const heard = window.heard = { blocks: 0, peak: 0 };
  meter.onaudioprocess = e => {
    heard.blocks++;
    for (let c = 0; c < e.inputBuffer.numberOfChannels; c++)
      for (const v of e.inputBuffer.getChannelData(c)) heard.peak = Math.max(heard.peak, Math.abs(v));
  };
  sdl.audio.scriptProcessorNode.connect(meter);
  meter.connect(context.destination);
})()`;
const AUDIBLE = 0.01;

const audioState = page => peek(page, 'Module.SDL2.audioContext.state');

// A stretch of the page's sound: `frames` of the game's frames and, while the
// audio context runs, `seconds` of sound come through the meter (counted in
// its blocks, the sound's own clock; a suspended context pulls none).
async function soundStretch(page, seconds, frames) {
  const from = { frame: (await dumpOf(page)).frame, blocks: await peek(page, 'heard.blocks') };
  const blocks = await peek(page, `Math.ceil(${seconds} * Module.SDL2.audioContext.sampleRate / 1024)`);
  await until(page, `${seconds} s of sound`, async d => d.frame >= from.frame + frames &&
    (await audioState(page) !== 'running' || await peek(page, 'heard.blocks') >= from.blocks + blocks));
}

// What the page sounds while `during` runs (a moment, by default), counted
// from once what it mixed before has drained (a buffer of SDL's, one of the
// meter's) to once what `during` started has come through.
async function listen(page, during = () => soundStretch(page, 0.3, 18)) {
  await soundStretch(page, 0.2, 12);
  await peek(page, 'heard.blocks = heard.peak = 0');
  await during();
  await soundStretch(page, 0.2, 12);
  return peek(page, '({ ...heard })');
}
const player = dump => object(dump, 'MusicManager');

// Fingers on the screen step by step, a frame apart: each step lists the
// fingers down from then on ([{ x, y }, ...], each one's id its place in the
// list); a finger new to a step goes down, one gone from it is lifted
// (chromium's touch emulation, over the DevTools protocol).
async function touchSteps(page, steps) {
  page.cdp = page.cdp || await page.context().newCDPSession(page);
  let down = 0;
  for (const [i, points] of steps.entries()) {
    if (i > 0) await nextFrame(page);
    const type = points.length === 0 ? 'touchEnd' : points.length > down ? 'touchStart' : 'touchMove';
    await page.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p, id) => ({ x: p.x, y: p.y, id })) });
    down = points.length;
  }
}

// The same steps given to the canvas by the page itself, one animation frame
// apart, so no round trip of the test's lies between two of them: the steps
// last as many frames as there are steps, however slowly the machine draws
// (over the protocol a slow machine had the two-finger tap's first finger
// down for most of a second, which the game takes for a long press).
async function touchStepsInPage(page, steps) {
  await peek(page, `(async steps => {
    const canvas = document.querySelector('canvas');
    const touch = (p, id) => new Touch({ identifier: id, target: canvas, clientX: p.x, clientY: p.y,
                                         screenX: p.x, screenY: p.y, pageX: p.x, pageY: p.y });
    let down = [];
    for (const [i, points] of steps.entries()) {
      if (i > 0) await new Promise(resolve => requestAnimationFrame(resolve));
      const now = points.map(touch);
      const type = now.length > down.length ? 'touchstart' : now.length < down.length ? 'touchend' : 'touchmove';
      const changed = type === 'touchstart' ? now.slice(down.length) : type === 'touchend' ? down.slice(now.length) : now;
      canvas.dispatchEvent(new TouchEvent(type, { touches: now, targetTouches: now, changedTouches: changed,
                                                  bubbles: true, cancelable: true }));
      down = now;
    }
  })(${JSON.stringify(steps)})`);
}

// Points on an arc round the centre of `rect`, clockwise from right of it to
// below and left of it: a quarter turn and a bit, the way a tap never turns.
async function arcRound(page, rect) {
  const c = await centreOf(page, rect);
  const radius = 0.4 * c.width;
  return [0, 15, 30, 45, 60, 75, 90, 105, 120].map(deg => ({
    x: c.x + radius * Math.cos(deg * Math.PI / 180), y: c.y + radius * Math.sin(deg * Math.PI / 180) }));
}

// A drag along `points` by a finger or by the mouse, a frame at each point.
const DRAG = {
  finger: (page, points) => touchSteps(page, [...points.map(p => [p]), []]),
  async mouse(page, points) {
    await page.mouse.move(points[0].x, points[0].y);
    await page.mouse.down();
    for (const p of points.slice(1)) {
      await nextFrame(page);
      await page.mouse.move(p.x, p.y);
    }
    await nextFrame(page);
    await page.mouse.up();
  },
};

const quarter = angle => Math.round((((angle % 360) + 360) % 360) / 90) % 4;
const tileAt = (dump, tile) => dump.objects.find(o => o.active && o.dx === tile.dx && o.dy === tile.dy);

async function tapObject(page, suffix, fields) {
  const o = await waitFor(page, suffix, d => { const o = object(d, suffix, fields); return o && o.rect && o; });
  await tapRect(page, o.rect);
}

// Taps each tile of the water's path (solver.js) as often as it needs, a little apart.
async function tapToSolve(page, taps) {
  for (const { tile, taps: n } of taps) {
    for (let i = 0; i < n; i++) {
      await tapRect(page, tile.rect);
      await afterFrames(page, FRAMES.tapGap);
    }
  }
}

// The page the game opens in a new tab, once it is at an address: the tab
// within the frames a tap takes to act, its load within BROWSER_MS.
async function opened(context, page, tap) {
  let tab = null;
  context.waitForEvent('page', { timeout: 0 }).then(t => (tab = t), () => {});
  await tap();
  await until(page, 'a new tab', () => tab, { frames: 300 });
  await tab.waitForLoadState('domcontentloaded');
  return tab;
}

function logged(text) {
  return log.some(line => line.includes(text));
}

const waitLogged = (page, text, frames = 600) => until(page, `the log line "${text}"`, () => logged(text), { frames });

// A page whose console goes to the log; its errors are kept in page.errors too.
async function newPage(context) {
  context.setDefaultTimeout(BROWSER_MS);
  const page = await context.newPage();
  page.errors = [];
  page.on('console', m => {
    const text = m.text(), type = m.type();
    log.push(text);
    consoleLevels[type] = (consoleLevels[type] || 0) + 1;
    if (type === 'error') page.errors.push(text);
    if (type === 'warning') warnings.push(text);
    const line = text.match(/^\[frame \d+\] (error|warning)?/);
    if (line && type !== (line[1] || 'debug')) misleveled.push(`${type}: ${text}`);
  });
  page.on('pageerror', e => {
    log.push('pageerror: ' + e.stack);
    page.errors.push(e.message);
  });
  return page;
}

// The page hidden and shown again, as when the player switches apps.
async function hideAndShow(page) {
  for (const hidden of [true, false]) {
    await page.evaluate(h => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await afterFrames(page, FRAMES.shown);
  }
}

// The browser's back key, as its button (or a phone's) gives it: an
// extension's chrome.tabs.goBack, which skips the history entries Chromium
// skips for that button (every entry of a page that pushed one without a
// gesture of the player's since its last push); playwright's goBack and the
// page's history.back() go to the entry just before. Chromium with the
// extension, on a profile of its own: { context, back(page), close() }.
async function withBackKey(options) {
  const extension = path.join(out, 'back-key-extension');
  fs.mkdirSync(extension, { recursive: true });
  fs.writeFileSync(path.join(extension, 'manifest.json'), JSON.stringify({
    manifest_version: 3, name: 'back key', version: '1', permissions: ['tabs'], background: { service_worker: 'back.js' } }));
  fs.writeFileSync(path.join(extension, 'back.js'),
                   'self.back = url => chrome.tabs.query({}).then(tabs => chrome.tabs.goBack(tabs.find(t => t.url === url).id));\n');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'aqueduct-back-key-'));
  // With the browser's cache of pages left on (playwright turns it off), as on a phone.
  const context = await chromium.launchPersistentContext(profile, {
    ...options, ...PHONE, ignoreDefaultArgs: ['--disable-back-forward-cache'],
    args: [...options.args, `--disable-extensions-except=${extension}`, `--load-extension=${extension}`] });
  const isExtension = w => w.url().startsWith('chrome-extension://');
  const worker = context.serviceWorkers().find(isExtension) ||
                 await context.waitForEvent('serviceworker', { predicate: isExtension, timeout: BROWSER_MS });
  return {
    context,
    back: page => worker.evaluate(url => self.back(url), page.url()),
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The site's files, each one's bytes as they are and as a server would send
// them gzipped, biggest gzipped first.
function siteFiles(dir = site) {
  const files = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) {
      files.push(...siteFiles(file));
      continue;
    }
    const body = fs.readFileSync(file);
    files.push({ name: path.relative(site, file), raw: body.length, gzip: zlib.gzipSync(body, { level: 9 }).length });
  }
  return files.sort((a, b) => b.gzip - a.gzip);
}

// The whole download, gzipped, within its budget.
const SITE_GZIP_BUDGET = 2000000;
function siteSize() {
  const files = siteFiles();
  const sum = key => files.reduce((n, f) => n + f[key], 0);
  const size = { rawBytes: sum('raw'), gzipBytes: sum('gzip'),
                 gzipBytesByFile: Object.fromEntries(files.map(f => [f.name, f.gzip])) };
  const biggest = files.slice(0, 4).map(f => `${f.name} ${f.gzip}`).join(', ');
  check(size.gzipBytes <= SITE_GZIP_BUDGET,
        `the site is ${size.gzipBytes} bytes gzipped, over its ${SITE_GZIP_BUDGET}; the biggest: ${biggest}`);
  return size;
}

// Nothing is downloaded twice: no two files of the site, or of the pack
// index.data holds, have the same bytes, and no
// sound is packed in two forms (a clip as WAV and as Ogg).
function checkNothingTwice() {
  const pack = packedFiles();
  const files = [...pack.map(f => [`index.data:${f.name}`, f.body]),
                 ...siteFiles().filter(f => f.name !== 'index.data').map(f => [f.name, fs.readFileSync(path.join(site, f.name))])];
  const byContent = new Map();
  for (const [name, body] of files) {
    const key = require('crypto').createHash('sha256').update(body).digest('hex');
    byContent.set(key, [...(byContent.get(key) || []), name]);
  }
  const twice = [...byContent.values()].filter(names => names.length > 1);
  check(twice.length === 0, 'the same bytes downloaded twice: ' + twice.map(n => n.join(' = ')).join('; '));
  const clips = pack.map(f => f.name.match(/^\/assets\/sounds\/(.*)\.\w+$/)).filter(m => m).map(m => m[1]);
  const again = clips.filter((c, i) => clips.indexOf(c) !== i);
  check(again.length === 0, 'sounds packed in two forms: ' + again.join(', '));
  return files.length;
}

// The files index.data packs: their names and bytes (its list is in index.js).
function packedFiles() {
  const js = fs.readFileSync(path.join(site, 'index.js'), 'utf8');
  const data = fs.readFileSync(path.join(site, 'index.data'));
  return JSON.parse(js.match(/loadPackage\((\{"files":.*?\})\)/)[1]).files
    .map(f => ({ name: f.filename, body: data.subarray(f.start, f.end) }));
}

// Every text the game has (scripts/web-fonts' list) and every one this run
// saw drawn has its glyphs in the fonts the site packs (taken out of
// index.data into OUT_DIR/fonts).
function checkFontCuts() {
  const fonts = path.join(out, 'fonts');
  fs.mkdirSync(fonts, { recursive: true });
  const cuts = packedFiles().filter(f => f.name.endsWith('.ttf')).map(f => {
    const file = path.join(fonts, path.basename(f.name));
    fs.writeFileSync(file, f.body);
    return file;
  });
  check(cuts.length === 2, 'the fonts in index.data: ' + cuts.join(', '));
  const seen = path.join(out, 'texts-seen.txt');
  fs.writeFileSync(seen, [...textsSeen].flatMap(t => t.split('\n')).join('\n') + '\n');
  const tool = path.join(__dirname, '../../scripts/web-fonts');
  for (const args of [['check', ...cuts], ['check', ...cuts, '--texts', seen]]) {
    const run = require('child_process').spawnSync(tool, args, { encoding: 'utf8' });
    check(run.status === 0, `scripts/web-fonts ${args.join(' ')}: ${run.stderr || run.error}`);
  }
  return textsSeen.size;
}

// The console over the whole run: the game's ordinary lines at debug level,
// its warnings and errors at theirs, and no warning but the ones a clean
// play is expected to give.
const EXPECTED_WARNINGS = [
  // The browser's, on SDL's sound output (and this test's meter): SDL 2.26's
  // web audio is a script processor node, there being no worklet output in it.
  'The ScriptProcessorNode is deprecated',
  // The browser's, as SDL opens its audio context at the start, before any
  // touch: it stays suspended until web/page.js resumes it at the first one.
  'The AudioContext was not allowed to start',
  // Chromium's software compositor reading each WebGL frame back without a
  // GPU (the README's "In the browser"); said four times, then no more.
  'GPU stall due to ReadPixels',
  // The game's, on the prefs.json this test spoils on purpose.
  'warning: preferences: /data/prefs.json is corrupt (not valid JSON); moved aside as',
  // The game's, on a back from a board the page opened with --scene, past the
  // loading screen that starts the ads: no ad manager to ask.
  'warning: back from the game: no ad manager to ask for an interstitial',
  // The page's, as the two-tab part clears the site's data under the game and
  // then makes saves fail on purpose (that part checks each save recovers).
  'aqueduct: the browser storage was closed under the page',
  'aqueduct: cannot save /data to the browser storage',
];
function checkConsole() {
  check(misleveled.length === 0, `${misleveled.length} log lines at the wrong console level: ` + misleveled.slice(0, 5).join(' | '));
  const unexpected = warnings.filter(w => !EXPECTED_WARNINGS.some(e => w.includes(e)));
  check(unexpected.length === 0, `${unexpected.length} warnings on the console: ` + unexpected.slice(0, 5).join(' | '));
  return consoleLevels;
}

// The data folder as the page's IndexedDB holds it: a stored file's text, or
// null (a database never made is not made here).
const storedFile = (page, name) => peek(page, `new Promise((resolve, reject) => {
  const dir = window.aqueduct.storage.dir, open = indexedDB.open(dir);
  open.onupgradeneeded = () => open.transaction.abort();
  open.onerror = () => resolve(null);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) return db.close(), resolve(null);
    const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(dir + '/' + ${JSON.stringify(name)});
    get.onsuccess = () => { db.close(); resolve(get.result ? new TextDecoder().decode(get.result.contents) : null); };
    get.onerror = () => { db.close(); reject(get.error); };
  };
})`);
// The names of the files the folder holds, and of those stored.
const FOLDER = `FS.readdir(window.aqueduct.storage.dir).filter(n => n !== '.' && n !== '..')`;
const STORED_NAMES = `new Promise((resolve, reject) => {
  const dir = window.aqueduct.storage.dir, open = indexedDB.open(dir);
  open.onupgradeneeded = () => open.transaction.abort();
  open.onerror = () => resolve([]);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) return db.close(), resolve([]);
    const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
    keys.onsuccess = () => { db.close(); resolve(keys.result.map(k => k.slice(dir.length + 1))); };
    keys.onerror = () => { db.close(); reject(keys.error); };
  };
})`;
const storedPrefs = async page => JSON.parse((await storedFile(page, 'prefs.json')) || '{}');

// The board on the page solved, up to the water at the drain. The page is
// brought to the front first: the browser draws a tab behind another at a
// frame a second.
async function passLevel(page, what) {
  await page.bringToFront();
  await waitFor(page, what, d => d.scene === 'Game' && d.objects.some(o => 'dx' in o));
  await afterFrames(page, FRAMES.sceneIn);
  await tapToSolve(page, solve(await dumpOf(page)));
  await waitFor(page, `${what}: the water at the drain`, d => { const party = object(d, 'Party'); return party && party.over; }, 1200);
}

// Two tabs of one browser pass a level each, of two packs: both passes are
// stored, for every save reads what the other tab stored and merges it under
// a lock they share. The site's data then cleared from elsewhere (as the
// browser's settings do): the next pass still reaches the storage, opened
// afresh. Then three failing saves in a row: the game says so, and the next
// save stores the change all the same.
async function tabsKeepEveryPass(browser, server) {
  const context = await browser.newContext(PHONE);
  const boardOf = (pack, level) => server.url + 'index.html' + NO_ADS +
    `&arg=--scene&arg=Game&arg=--pack&arg=${pack}&arg=--level&arg=${level}`;
  const a = await newPage(context), b = await newPage(context);
  await Promise.all([a.goto(boardOf('beginner', 1)), b.goto(boardOf('medium', 1))]);
  await passLevel(a, 'beginner 1 in the first tab');
  await until(a, 'the first tab\'s pass stored', async () => (await storedPrefs(a)).best_passed_beginner === 1);
  await waitLogged(a, 'aqueduct: persistent storage ');
  await passLevel(b, 'medium 1 in the second tab');
  await until(b, 'the second tab\'s pass stored', async () => (await storedPrefs(b)).best_passed_medium === 1);
  const both = await storedPrefs(b);
  check(both.best_passed_beginner === 1, 'the second tab\'s save lost the first tab\'s pass: ' + JSON.stringify(both));

  // Cleared by the browser (the DevTools protocol's own call) while both tabs run.
  b.cdp = b.cdp || await context.newCDPSession(b);
  await b.cdp.send('Storage.clearDataForOrigin', { origin: new URL(server.url).origin, storageTypes: 'indexeddb' });
  check((await storedFile(b, 'prefs.json')) === null, 'prefs.json still stored after the site\'s data was cleared');
  await tapObject(a, 'ContinueButton');
  await passLevel(a, 'beginner 2 after the site\'s data was cleared');
  // Two tabs drawing on two cores: the save that finds its storage gone, reopens it and writes the
  // whole folder has taken longer than 600 of a tab's frames there.
  await until(a, 'the pass stored after the site\'s data was cleared',
              async () => (await storedPrefs(a)).best_passed_beginner === 2, { frames: 2400 });
  check(logged('the whole data folder saved to the browser storage, opened afresh'), 'no save to the storage opened afresh');
  // Every file of the folder, those unchanged since the clear too (prefs.json.lock).
  await until(a, 'the whole folder stored', async () => {
    const [held, stored] = [await peek(a, FOLDER), await peek(a, STORED_NAMES)];
    return held.includes('prefs.json.lock') && held.every(name => stored.includes(name));
  });

  // Three failures in a row (the page's hook for this test) of the save of a
  // setting: the toast; the setting stored by the save after them.
  const notice = 'Progress could not be saved';
  await tapObject(b, 'ContinueButton');
  await waitFor(b, 'medium 2', d => d.scene === 'Game' && object(d, 'SettingsButton'));
  await afterFrames(b, FRAMES.sceneIn);
  await tapObject(b, 'SettingsButton');
  const soundsOn = (await waitFor(b, 'the settings panel', d => object(d, 'SettingsPanel/SoundsToggle'))).isOn;
  const failedBefore = await peek(b, 'window.aqueduct.storage.failed');  // a save caught by the clear may have failed
  await peek(b, 'window.aqueduct.storage.failWritesForTest(3)');
  await tapObject(b, 'SettingsPanel/SoundsToggle');
  await waitFor(b, `the toast "${notice}"`, d => object(d, 'Toast/Pill/Message', { text: notice }), 900);
  await until(b, 'the setting stored after three failed saves', async () =>
    (await storedPrefs(b)).fx_mute === (soundsOn ? 1 : 0) && await peek(b, 'window.aqueduct.storage.failedInRow === 0'));
  check(await peek(b, 'window.aqueduct.storage.failed') - failedBefore === 3, 'not three saves failed');

  // Read back after a reload: every pass of both tabs.
  await a.reload();
  await waitFor(a, 'the first tab reloaded', d => d.scene === 'Game');
  const reloaded = JSON.parse(await a.evaluate(() => window.aqueduct.dataFile('prefs.json')));
  check(reloaded.best_passed_beginner === 2 && reloaded.best_passed_medium === 1,
        'after a reload the progress is ' + JSON.stringify(reloaded));
  for (const p of [a, b]) check(p.errors.length === 0, 'errors on a tab: ' + p.errors.join('; '));
  await context.close();
}

async function main() {
  fs.mkdirSync(out, { recursive: true });
  for (const old of fs.readdirSync(out)) if (old.endsWith('.png')) fs.rmSync(path.join(out, old));  // an earlier run's
  const began = Date.now();
  const server = await serve(site);
  const browser = await chromium.launch({ executablePath: browserPath, args: ['--no-sandbox', '--enable-precise-memory-info', AUTOPLAY] });
  const context = await browser.newContext(PHONE);
  // When the canvas first draws, from the navigation's start.
  await context.addInitScript(() => {
    for (const C of [WebGLRenderingContext, WebGL2RenderingContext]) {
      for (const name of ['drawArrays', 'drawElements']) {
        const draw = C.prototype[name];
        C.prototype[name] = function (...args) {
          if (window.firstDrawAt === undefined) window.firstDrawAt = performance.now();
          return draw.apply(this, args);
        };
      }
    }
  });
  try {
    // The launch, the home screen, the packs, the beginner pack's levels.
    const page = await newPage(context);
    await page.goto(server.url + 'index.html' + NO_ADS);
    const loading = await waitFor(page, 'the loading screen', scene('LoadingScene'));
    const filling = { frame: loading.frame, at: Date.now() };
    await afterFrames(page, FRAMES.shown);
    measures.firstDrawnFrameMs = Math.round(await peek(page, 'window.firstDrawAt'));
    await screenshot(page, 'loading');
    // The bar fills a step a frame; it is followed while it rises.
    const bar = d => { const l = object(d, 'LoadingScreen'); return l ? l.progress : d.scene; };
    const loaded = await until(page, 'the home screen', d => d && d.scene === 'Home' && object(d, 'PlayButton') && d,
                               { frames: LOADING_FRAMES + 300, moving: bar });
    measures.framesPerSecondLoading = Math.round((loaded.frame - filling.frame) * 10000 / (Date.now() - filling.at)) / 10;
    await afterFrames(page, FRAMES.sceneIn);
    await screenshot(page, 'home');

    // No sound before the first touch: the game has its music playing, the
    // browser holds the audio context suspended. A touch on the canvas (where
    // a phone's player touches, and where SDL cancels the browser's mouse
    // events that follow a touch) lets it run: the music is heard.
    await waitLogged(page, 'audio: emscripten driver');
    await peek(page, METER);
    const hushed = await listen(page);
    check(!(await peek(page, 'navigator.userActivation.hasBeenActive')), 'the page had a user gesture before the first touch');
    check(await audioState(page) === 'suspended' && hushed.blocks === 0,
          `sound before the first touch: ${await audioState(page)}, ${JSON.stringify(hushed)}`);
    check(player(await dumpOf(page)).playing, 'the game does not play its music');
    await tapRect(page, [340, 620, 40, 40]);  // between the title and Play
    await until(page, 'the audio context running after the first touch', async () => await audioState(page) === 'running',
                { frames: 300 });
    const music = await listen(page);
    check(music.peak > AUDIBLE, 'no music after the first touch: ' + JSON.stringify(music));
    check(page.errors.length === 0, 'errors on the page: ' + page.errors.join('; '));
    // The music switch stops the music and starts it again; then music and
    // sounds are both switched off for the board.
    for (const on of [false, true, false]) {
      await tapObject(page, 'Switches/MusicToggle');
      await waitFor(page, `the music ${on ? 'on' : 'off'}`, d => player(d).playing === on && object(d, 'Switches/MusicToggle', { isOn: on }));
      const heard = await listen(page);
      check(on ? heard.peak > AUDIBLE : heard.peak < AUDIBLE / 10, `the music switched ${on ? 'on' : 'off'}: ${JSON.stringify(heard)}`);
    }
    await tapObject(page, 'Switches/FXToggle');
    await waitFor(page, 'the sounds off', d => object(d, 'Switches/FXToggle', { isOn: false }));
    await tapObject(page, 'PlayButton');
    await waitFor(page, 'the packs', scene('WorldSelection'));
    await afterFrames(page, FRAMES.sceneIn);
    await screenshot(page, 'packs');
    await tapObject(page, 'beginner');
    await waitFor(page, 'the levels', scene('LevelSelection'));
    await afterFrames(page, FRAMES.sceneIn);
    await screenshot(page, 'levels');
    // Escape is the back key.
    await page.keyboard.press('Escape');
    await waitFor(page, 'the packs after Escape', scene('WorldSelection'));
    await afterFrames(page, FRAMES.sceneIn);
    // The keys play as well: Tab brings the focus frame to the beginner pack, Enter opens it.
    const focused = async () => {
      await afterFrames(page, FRAMES.key);
      const frame = (await dumpOf(page)).objects.find(o => o.name === 'FocusFrame');
      return frame && frame.shown ? frame.focus : '';
    };
    let tabs = 0;
    do {
      await page.keyboard.press('Tab');
      ++tabs;
    } while (!(await focused()).endsWith('/beginner') && tabs < 10);
    check((await focused()).endsWith('/beginner'), `Tab reaches the beginner pack (${tabs} presses)`);
    await page.keyboard.press('Enter');
    await waitFor(page, 'the levels again, by keys', scene('LevelSelection'));
    await afterFrames(page, FRAMES.sceneIn);
    await tapObject(page, 'LevelButton/Text', { text: '1' });
    const board = await waitFor(page, 'level 1', d => d.scene === 'Game' && d.objects.some(o => 'dx' in o) && d);
    await afterFrames(page, FRAMES.sceneIn);
    await screenshot(page, 'level-1');

    // Touch is the mouse: a drag a quarter turn clockwise round a tile off the
    // water's path turns it so, by finger as by mouse; and while one finger is
    // down on a tile, a second one tapping another turns nothing (the first
    // one's lift is a tap on its own tile).
    const settled = await page.evaluate(() => window.aqueduct.dump());  // the slide in is over
    const onPath = new Set(solve(settled).map(({ tile }) => `${tile.dx},${tile.dy}`));
    const spare = settled.objects.filter(o => o.active && 'dx' in o && !onPath.has(`${o.dx},${o.dy}`)).slice(0, 2);
    check(spare.length === 2, 'level 1 has fewer than two tiles off the water\'s path');
    // The music is off: what sounds is the turn's cue, and only with the
    // sounds on (off for the finger's turn, switched on in the settings panel
    // for the mouse's).
    for (const [i, by] of ['finger', 'mouse'].entries()) {
      const tile = spare[i];
      const sounds = by === 'mouse';
      if (sounds) {
        await tapObject(page, 'SettingsButton');
        await tapObject(page, 'SettingsPanel/SoundsToggle');
        await waitFor(page, 'the sounds on', d => object(d, 'SettingsPanel/SoundsToggle', { isOn: true }));
        await tapObject(page, 'SettingsPanel/CloseButton');
        await waitFor(page, 'the settings panel closed', d => !object(d, 'SettingsPanel/CloseButton'));
      }
      const now = await dumpOf(page);
      const before = tileAt(now, tile).angle, cues = player(now).oneShots;
      const heard = await listen(page, async () => {
        await DRAG[by](page, await arcRound(page, tile.rect));
        await waitFor(page, `tile [${tile.dx},${tile.dy}] turned a quarter clockwise by a ${by}'s drag from ${before}`,
                      d => quarter(tileAt(d, tile).angle) === quarter(before - 90), 300);
      });
      const played = player(await dumpOf(page)).oneShots - cues;
      check(sounds ? played === 1 && heard.peak > AUDIBLE : played === 0 && heard.peak < AUDIBLE / 10,
            `the turn by ${by} with the sounds ${sounds ? 'on' : 'off'}: ${played} cues, ${JSON.stringify(heard)}`);
    }
    {
      const [held, other] = spare;
      const now = await page.evaluate(() => window.aqueduct.dump());
      const heldBefore = tileAt(now, held).angle, otherBefore = tileAt(now, other).angle;
      const [a, b] = [await centreOf(page, held.rect), await centreOf(page, other.rect)];
      // How long the page had the first finger down (its touch events' times).
      await peek(page, `window.fingerDown = {};
        addEventListener('touchstart', e => { fingerDown.from = fingerDown.from || e.timeStamp; }, true);
        addEventListener('touchend', e => { if (e.touches.length === 0) fingerDown.to = e.timeStamp; }, true)`);
      await touchStepsInPage(page, [[a], [a, b], [a], []]);
      measures.twoFingerTapMs = Math.round(await peek(page, 'fingerDown.to - fingerDown.from'));
      const tap = `the first finger's tap (down ${measures.twoFingerTapMs} ms; half a second still is a long press)`;
      const after = await waitFor(page, tap, d => quarter(tileAt(d, held).angle) === quarter(heldBefore + 90) && d, 300);
      check(tileAt(after, other).angle === otherBefore,
            `the second finger turned tile [${other.dx},${other.dy}] from ${otherBefore} to ${tileAt(after, other).angle}`);
    }
    await afterFrames(page, FRAMES.turn);

    // Solved by taps, each tile's taps a little apart; frames counted meanwhile.
    const taps = solve(await waitFor(page, 'the board', d => d.scene === 'Game' && d));
    check(taps.length > 0 && board, 'no path to solve');
    const start = { frame: (await page.evaluate(() => window.aqueduct.dump())).frame, at: Date.now() };
    await tapToSolve(page, taps);
    const end = { frame: (await page.evaluate(() => window.aqueduct.dump())).frame, at: Date.now() };
    measures.framesPerSecondWhileTurning = Math.round((end.frame - start.frame) * 10000 / (end.at - start.at)) / 10;
    measures.tapsToSolve = taps.reduce((sum, t) => sum + t.taps, 0);
    await screenshot(page, 'turned');
    const solved = await waitFor(page, 'the water at the drain', d => {
      const party = object(d, 'Party');
      return party && party.over && d;
    }, 1200);
    for (const { tile } of taps) {
      const now = solved.objects.find(o => o.dx === tile.dx && o.dy === tile.dy);
      check(now && now.water, `no water in tile [${tile.dx},${tile.dy}]`);
    }
    await waitLogged(page, 'drain reached');
    await waitFor(page, 'the level-complete panel', d => object(d, 'GameOverPanel'), 900);
    await afterFrames(page, FRAMES.levelComplete);
    await screenshot(page, 'level-complete');
    const prefs = JSON.parse(await page.evaluate(() => window.aqueduct.dataFile('prefs.json')));
    check(prefs.best_passed_beginner === 1, 'prefs.json holds no passed beginner level: ' + JSON.stringify(prefs));
    check((await page.evaluate(() => window.aqueduct.dataFile('analytics.jsonl')) || '').length > 0, 'no analytics.jsonl');

    // Away and back: pause and resume reach the game.
    await hideAndShow(page);
    await waitLogged(page, 'app: went to the background');
    await waitLogged(page, 'app: back in the foreground');
    measures.wasmMemoryBytes = await page.evaluate(() => window.aqueduct.memoryBytes());
    measures.jsHeapUsedBytes = await page.evaluate(() => performance.memory && performance.memory.usedJSHeapSize);
    // Every save copied to IndexedDB, and the site cached for offline visits.
    await until(page, 'the saves copied to IndexedDB',
                () => peek(page, '!window.aqueduct.storage.running && window.aqueduct.storage.saved > 0'));
    await peek(page, 'navigator.serviceWorker.ready.then(() => { window.serviceWorkerReady = true; }), 0');
    await until(page, 'the service worker', () => peek(page, 'window.serviceWorkerReady === true'));
    await page.close();

    // A reload with the network gone: the site from the service worker, the
    // progress from IndexedDB. Level 2 of the pack is open.
    await context.setOffline(true);
    const offline = await newPage(context);
    await offline.goto(server.url + 'index.html' + NO_ADS + '&arg=--scene&arg=LevelSelection&arg=--pack&arg=beginner');
    await waitFor(offline, 'the levels offline', scene('LevelSelection'));
    await waitFor(offline, 'the pack\'s "1 of N passed"',
                  d => d.objects.some(o => o.active && /^1 of \d+ passed$/.test(o.text || '')));
    await afterFrames(offline, FRAMES.sceneIn);
    const prefsAgain = JSON.parse(await offline.evaluate(() => window.aqueduct.dataFile('prefs.json')));
    check(prefsAgain.best_passed_beginner === 1, 'the progress did not survive the reload: ' + JSON.stringify(prefsAgain));
    await screenshot(offline, 'levels-after-reload-offline');
    // Around the 9:16 canvas the page shows the game's backdrop, kept offline too.
    const backdrop = await offline.evaluate(async () => {
      const url = getComputedStyle(document.body, '::before').backgroundImage.match(/url\("?(.*?)"?\)/);
      if (!url) return 'no picture behind the page';
      const img = new Image();
      img.src = url[1];
      return img.decode().then(() => `${url[1]} ${img.naturalWidth}x${img.naturalHeight}`, () => url[1] + ' does not load');
    });
    check(/\/background\.svg 720x1280$/.test(backdrop), 'the letterbox backdrop offline: ' + backdrop);
    await offline.close();
    await context.setOffline(false);

    // With ads: the app-open ad shows on the way back from another app.
    const ads = await newPage(context);
    await ads.goto(server.url + 'index.html');
    await waitLogged(ads, 'app-open aqueduct-test/app-open loaded', 1200);
    await hideAndShow(ads);
    await waitLogged(ads, 'ads: show app-open');
    await afterFrames(ads, FRAMES.shown);
    await screenshot(ads, 'app-open-ad-on-return');

    // A stored prefs.json that is not JSON is moved aside at the next start.
    await ads.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open(window.aqueduct.storage.dir);
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const store = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
        const key = window.aqueduct.storage.dir + '/prefs.json';
        const get = store.get(key);
        get.onsuccess = () => {
          const entry = get.result;
          entry.contents = new TextEncoder().encode('{ not json');
          entry.timestamp = new Date();
          store.put(entry, key).onsuccess = () => resolve();
        };
      };
    }));
    await ads.close();
    const again = await newPage(context);
    await again.goto(server.url + 'index.html' + NO_ADS);
    await waitLogged(again, 'moved aside as', 1200);
    const aside = log.find(line => line.includes('moved aside as')).match(/moved aside as (\S+?);/)[1];
    check((await again.evaluate(name => window.aqueduct.dataFile(name), path.basename(aside))) === '{ not json',
          'the corrupt prefs.json was not kept aside as ' + aside);
    await again.close();

    // A browser that asks for less motion: a fresh player's settings start
    // with reduced motion on, without storing it, and a page has no
    // full-screen switch.
    const calm = await browser.newContext({ ...PHONE, reducedMotion: 'reduce' });
    const settings = await newPage(calm);
    await settings.goto(server.url + 'index.html' + NO_ADS + '&arg=--scene&arg=Home');
    await waitFor(settings, 'the home screen', d => d.scene === 'Home' && object(d, 'SettingsButton'));
    await afterFrames(settings, FRAMES.sceneIn);
    await tapObject(settings, 'SettingsButton');
    const panel = await waitFor(settings, 'the settings panel', d => object(d, 'SettingsPanel/ReducedMotionToggle') && d);
    check(object(panel, 'SettingsPanel/ReducedMotionToggle').isOn, 'reduced motion is off on a browser that asks for it');
    check(!object(panel, 'SettingsPanel/FullscreenToggle'), 'a full-screen switch on the web');
    const calmPrefs = JSON.parse((await settings.evaluate(() => window.aqueduct.dataFile('prefs.json'))) || '{}');
    check(!('reduced_motion' in calmPrefs), 'the browser\'s choice was stored as the player\'s');
    await afterFrames(settings, FRAMES.shown);
    await screenshot(settings, 'settings-reduced-motion');
    await calm.close();

    // Links and sharing, in a context of its own (a store where the rate
    // prompt is still due): a link opens in a new tab, a store link as the
    // store's web page; the invitation goes to navigator.share where there is
    // one (recorded here, with whether the browser would let it open: a share
    // sheet needs a touch just before), else to the clipboard.
    const screens = JSON.parse(fs.readFileSync(path.join(__dirname, '../../assets/config/screens.json'), 'utf8'));
    const packageId = fs.readFileSync(path.join(__dirname, '../../platform/AppIdentity.h'), 'utf8')
      .match(/kPackageId = "([^"]+)"/)[1];
    const sharing = await browser.newContext(PHONE);
    await sharing.grantPermissions(['clipboard-read', 'clipboard-write']);
    await sharing.addInitScript(() => {
      window.shared = [];
      navigator.share = data => {
        window.shared.push({ text: data.text, active: navigator.userActivation.isActive });
        return Promise.resolve();
      };
    });
    await sharing.route('https://play.google.com/**', route => route.fulfill({ contentType: 'text/html', body: 'the store' }));
    const home = await newPage(sharing);
    await home.goto(server.url + 'index.html' + NO_ADS + '&arg=--scene&arg=Home');
    await waitFor(home, 'the home screen', d => d.scene === 'Home' && object(d, 'StoreButton'));
    await afterFrames(home, FRAMES.sceneIn);
    const store = await opened(sharing, home, () => tapObject(home, 'StoreButton'));
    check(store.url() === screens.storePage, `"More games" opened ${store.url()}, not ${screens.storePage}`);
    await store.close();
    await tapObject(home, 'InviteButton');
    await until(home, 'navigator.share', () => peek(home, 'window.shared.length > 0'), { frames: 300 });
    const shared = await home.evaluate(() => window.shared);
    check(shared.length === 1 && shared[0].text === screens.invite && shared[0].active,
          'navigator.share got ' + JSON.stringify(shared));
    await home.evaluate(() => delete navigator.share);
    await tapObject(home, 'InviteButton');
    await waitFor(home, 'the toast "Invitation copied"', d => object(d, 'Toast/Pill/Message', { text: 'Invitation copied' }), 300);
    const copied = await home.evaluate(() => navigator.clipboard.readText());
    check(copied === screens.invite, 'the clipboard holds ' + JSON.stringify(copied));
    await screenshot(home, 'invitation-copied');
    await home.close();
    // Level 5 passed: the rate prompt's "Rate" opens the store's page of the game.
    const five = await newPage(sharing);
    await five.goto(server.url + 'index.html' + NO_ADS + '&arg=--scene&arg=Game&arg=--pack&arg=beginner&arg=--level&arg=5');
    await waitFor(five, 'level 5', d => d.scene === 'Game' && d.objects.some(o => 'dx' in o));
    await afterFrames(five, FRAMES.sceneIn);
    await tapToSolve(five, solve(await five.evaluate(() => window.aqueduct.dump())));
    await waitFor(five, 'the rate prompt', d => object(d, 'YesNoDialog/Yes'), 1200);
    await afterFrames(five, FRAMES.levelComplete);
    await screenshot(five, 'rate-prompt');
    const storePage = 'https://play.google.com/store/apps/details?id=' + packageId;
    const rated = await opened(sharing, five, () => tapObject(five, 'YesNoDialog/Yes'));
    check(rated.url() === storePage, `"Rate" opened ${rated.url()}, not ${storePage}`);
    await sharing.close();

    // The browser's back is the game's back: from the board to the level grid
    // and the packs (two backs in a row), a touch, and on to the home screen
    // (back, touch, back); there the settings panel closes, and the next back
    // goes to the page before, the game not ended under it: forward again, it
    // runs. Escape, the game's own back key, ends nothing on the home screen.
    const backKey = await withBackKey({ executablePath: browserPath, args: ['--no-sandbox', AUTOPLAY] });
    try {
      const before = 'http://before.test/';
      await backKey.context.route(before, route => route.fulfill({ contentType: 'text/html', body: '<title>before</title>' }));
      const game = await newPage(backKey.context);
      const logFrom = log.length;
      await game.goto(before);
      await game.goto(server.url + 'index.html' + NO_ADS + '&arg=--scene&arg=Game&arg=--pack&arg=beginner&arg=--level&arg=1');
      await waitFor(game, 'level 1', d => d.scene === 'Game' && d.objects.some(o => 'dx' in o));
      await afterFrames(game, FRAMES.sceneIn);
      const left = () => !game.url().startsWith(server.url);
      const back = async (what, test) => {
        await backKey.back(game);
        // A page that navigates away under a dump's evaluation fails it: the address says where it went.
        await until(game, what + ' by the browser\'s back', d => left() || (d && test(d))).catch(e => {
          if (!left()) throw e;
        });
        check(!left(), `${what}: the browser's back left the game for ${game.url()}`);
      };
      await tapObject(game, 'TopBar/LevelCaption');  // the player's first touch does nothing more
      await back('the level grid', scene('LevelSelection'));
      await back('the packs', scene('WorldSelection'));
      await afterFrames(game, FRAMES.sceneIn);
      await screenshot(game, 'packs-by-the-browsers-back');
      await tapObject(game, 'TopBar/Title');  // "Choose a pack"
      await back('the home screen', d => d.scene === 'Home' && object(d, 'SettingsButton'));
      await afterFrames(game, FRAMES.sceneIn);
      await game.keyboard.press('Escape');
      await waitLogged(game, 'back on the home screen: the game stays', 60);
      await afterFrames(game, FRAMES.key);
      await tapObject(game, 'SettingsButton');
      await waitFor(game, 'the settings panel', d => object(d, 'SettingsPanel/CloseButton'));
      await back('the settings panel closed', d => d.scene === 'Home' && !object(d, 'SettingsPanel/CloseButton'));
      // Two touches push two entries of the page's: the back lands on one, and the page lets the browser go on back.
      for (let i = 0; i < 2; i++) await tapRect(game, [340, 620, 40, 40]);  // between the title and Play
      const leftAt = (await dumpOf(game)).frame;
      await backKey.back(game);
      await game.waitForURL(before, { waitUntil: 'commit' });
      check(log.slice(logFrom).some(line => line.includes('back leaves the game\'s page')), 'the page did not let the browser go back');
      const ended = log.slice(logFrom).find(line => line.includes('the game ended') || line.includes('quitting'));
      check(!ended, 'the game ended under the page it left: ' + ended);
      // Forward again the game draws on: the same one when the browser kept the page (its frames go on).
      await game.goForward({ waitUntil: 'commit' });
      const again = await until(game, 'the game again, forward from the page before', d => d);
      measures.backForwardCacheKeptTheGame = again.frame > leftAt;
      await afterFrames(game, FRAMES.shown);
      check(game.errors.length === 0, 'errors on the page: ' + game.errors.join('; '));
    } finally {
      await backKey.close();
    }

    await tabsKeepEveryPass(browser, server);

    // The letterbox at a landscape phone's and a tablet's viewport.
    for (const [name, width, height] of [['landscape', 844, 390], ['tablet', 768, 1024]]) {
      const wide = await browser.newContext({ ...PHONE, viewport: { width, height } });
      const page = await newPage(wide);
      await page.goto(server.url + 'index.html' + NO_ADS + '&arg=--scene&arg=Home');
      await waitFor(page, 'the home screen ' + name, d => d.scene === 'Home' && object(d, 'PlayButton'));
      await afterFrames(page, FRAMES.sceneIn);
      await screenshot(page, 'home-' + name);
      await wide.close();
    }

    Object.assign(measures, siteSize());
    measures.filesDownloaded = checkNothingTwice();
    measures.textsSeen = checkFontCuts();
    measures.consoleByLevel = checkConsole();
    measures.seconds = Math.round((Date.now() - began) / 100) / 10;
    fs.writeFileSync(path.join(out, 'measures.json'), JSON.stringify(measures, null, 1) + '\n');
    console.log('web test: passed; ' + JSON.stringify(measures));
  } finally {
    fs.writeFileSync(path.join(out, 'log.txt'), log.join('\n') + '\n');
    await browser.close();
    server.close();
  }
}

main().catch(e => {
  console.error(e.stack || String(e));
  console.error(`web test: screenshots and log in ${out}`);
  process.exit(1);
});
