// The web build's cost against its floor, in Debian's chromium as a phone
// shows it (390 x 844 CSS pixels, three device pixels each, touch, software
// GL as headless chromium has it), every figure beside the floor page's of
// the same run. The floor page is a page of this bench's own: a WebGL canvas
// of the game's canvas size, cleared every animation frame, nothing else.
//
// Each run opens a fresh browser and measures, one after another:
//   floor      the floor page, SECONDS s
//   beginner   beginner 1 with the water spraying out of its open end
//   medium     medium 1 likewise
//   still      the home screen once its camera has settled (nothing moves)
//   drag-floor the floor page while a finger circles on it
//   drag       beginner 1 while a finger circles on a tile
// CPU: all the browser's processes (its process tree), utime + stime from
// /proc/PID/stat over the window, in % of one core. Frames: DrawFrame events
// in the browser's trace (the compositor's drawn frames) in every state, and
// for the game's pages its own frame counter (aqueduct.dump().frame); on the
// drags, the finger's moves sent a second.
// The median of RUNS runs of each, and the median of each run's ratio to
// the floor's of that run.
//
//   node bench/web-floor.js SITE_DIR OUT_DIR [SECONDS] [RUNS]
//   WEB_STATES  the states to measure, in order (default all, as below)
// (NODE_PATH must find playwright-core: bench/web-floor.sh sets it.)
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { serve } = require('../tests/web/serve');

const site = path.resolve(process.argv[2] || 'build-web/site');
const out = path.resolve(process.argv[3] || 'build-web/bench-web');
const SECONDS = Number(process.argv[4] || 10);
const RUNS = Number(process.argv[5] || 3);
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';
// As the browser test starts it.
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const AUTOPLAY = '--autoplay-policy=document-user-activation-required';
const NO_ADS = '?arg=--ads&arg=fill=0';
const GAME = {
  beginner: NO_ADS + '&arg=--scene&arg=Game&arg=--pack&arg=beginner&arg=--level&arg=1&arg=--seed&arg=4',
  medium: NO_ADS + '&arg=--scene&arg=Game&arg=--pack&arg=medium&arg=--level&arg=1&arg=--seed&arg=4',
  still: NO_ADS + '&arg=--scene&arg=Home',
};
const STATES = (process.env.WEB_STATES || 'floor beginner medium still drag-floor drag').split(' ');
const TICK = 100;  // getconf CLK_TCK on Linux
const SETTLE_MS = 3000;  // after the game's entrance (or the floor page's first frame)

// The floor page: the canvas sized as the game's shell sizes its own (the
// largest 9:16 box in the viewport), its buffer at device pixels.
const FLOOR = `<!doctype html><html><head><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; background: #000; overflow: hidden; } canvas { display: block; margin: 0 auto; }</style>
</head><body><canvas id="c"></canvas><script>
  const c = document.getElementById('c');
  const w = Math.floor(Math.min(innerWidth, innerHeight * 9 / 16)), h = Math.floor(w * 16 / 9);
  c.style.width = w + 'px'; c.style.height = h + 'px';
  c.width = Math.round(w * devicePixelRatio); c.height = Math.round(h * devicePixelRatio);
  const gl = c.getContext('webgl2') || c.getContext('webgl');
  let t = 0;
  window.frames_ = 0;
  (function frame() { t++; window.frames_++; gl.clearColor(0.1, 0.15, 0.3 + 0.1 * (t % 2), 1); gl.clear(gl.COLOR_BUFFER_BIT); requestAnimationFrame(frame); })();
</script></body></html>`;

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// All processes under `root` (itself included), from /proc's parent links.
function tree(root) {
  const parent = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      parent.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (e) { /* gone meanwhile */ }
  }
  const all = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, ppid] of parent) if (!all.has(pid) && all.has(ppid)) { all.add(pid); grew = true; }
  }
  return all;
}

// utime + stime of each process of the tree under `root`, in ticks, `root`
// itself left out (this bench's node: the browser is its only child).
function ticks(root) {
  const t = new Map();
  for (const pid of tree(root)) {
    if (pid === root) continue;
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      t.set(pid, Number(f[11]) + Number(f[12]));  // fields 14 and 15, counted from the state (field 3)
    } catch (e) { /* gone meanwhile */ }
  }
  return t;
}
// % of a core over a window: the processes alive at its end, from their
// start of it (or from their own start, for one born within it).
function percent(before, after, seconds) {
  let sum = 0;
  for (const [pid, v] of after) sum += v - (before.get(pid) || 0);
  return 100 * sum / TICK / seconds;
}

let cdp = null;
async function peek(page, expression) {
  const { result, exceptionDetails } = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
  return result.value;
}
const dump = page => peek(page, 'window.aqueduct && window.aqueduct.dump()');

async function untilGame(page, test, what) {
  const began = Date.now();
  for (;;) {
    const d = await dump(page);
    if (d && test(d)) return d;
    if (Date.now() - began > 90000) throw new Error('web-floor: not reached: ' + what);
    await sleep(100);
  }
}

// A tap given by the page itself (an untrusted event): the game sees it, the
// browser counts no user activation, so the audio context stays suspended
// and the figures are the drawing's, not the music's.
async function pageTap(page, rect) {
  await peek(page, `(() => {
    const canvas = document.querySelector('canvas'), b = canvas.getBoundingClientRect();
    const r = ${JSON.stringify(rect)};
    const x = b.x + (r[0] + r[2] / 2) * b.width / 720, y = b.y + (r[1] + r[3] / 2) * b.height / 1280;
    const t = new Touch({ identifier: 0, target: canvas, clientX: x, clientY: y, screenX: x, screenY: y, pageX: x, pageY: y });
    canvas.dispatchEvent(new TouchEvent('touchstart', { touches: [t], targetTouches: [t], changedTouches: [t], bubbles: true, cancelable: true }));
    return new Promise(resolve => requestAnimationFrame(() => {
      canvas.dispatchEvent(new TouchEvent('touchend', { touches: [], targetTouches: [], changedTouches: [t], bubbles: true, cancelable: true }));
      resolve();
    }));
  })()`);
}

const object = (d, suffix) => d.objects.find(o => o.active && o.path.endsWith(suffix));

// Opens a state's page and waits until it has settled; returns the point a
// drag circles round (CSS pixels) and its radius.
async function open(page, server, state) {
  if (state === 'floor' || state === 'drag-floor') {
    await page.goto(server.url + 'floor.html');
    await sleep(SETTLE_MS);
    return { x: 195, y: 420, radius: 20 };
  }
  const key = state === 'drag' ? 'beginner' : state;
  await page.goto(server.url + 'index.html' + GAME[key]);
  if (key === 'still') {
    await untilGame(page, d => d.scene === 'Home' && object(d, 'PlayButton'), 'the home screen');
  } else {
    await untilGame(page, d => d.scene === 'Game' && d.objects.some(o => 'dx' in o), key + ' 1');
  }
  await sleep(2500);  // the entrance: the camera, the tiles' first turn
  let tile = null;
  if (key !== 'still') {
    // The first touch takes the guide away (on beginner 1), as a player's
    // would; on the caption, where it does nothing more.
    const caption = object(await dump(page), 'TopBar/LevelCaption');
    if (caption && caption.rect) await pageTap(page, caption.rect);
    const d = await dump(page);
    // A pipe on the water's path (beginner 1 at seed 4 has it turned away),
    // or any tile.
    const tiles = d.objects.filter(o => o.active && 'dx' in o && o.rect && o.path.endsWith('Pipe'));
    tile = tiles.find(o => o.dx === 4 && o.dy === 6) || tiles[0];
    if (!tile) throw new Error('web-floor: no tile on the board');
  }
  await sleep(SETTLE_MS);
  if (!tile) return null;
  const box = await peek(page, `(r => ({ x: r.x, y: r.y, width: r.width, height: r.height }))(document.querySelector('canvas').getBoundingClientRect())`);
  const r = tile.rect;
  return { x: box.x + (r[0] + r[2] / 2) * box.width / 720, y: box.y + (r[1] + r[3] / 2) * box.height / 1280,
           radius: 0.4 * r[2] * box.width / 720 };
}

// A finger down at `at`, circling round it once a second in steps 16 ms
// apart, until `ms` have passed; then lifted.
async function circle(at, ms) {
  const point = a => [{ x: at.x + at.radius * Math.cos(a), y: at.y + at.radius * Math.sin(a), id: 0 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
  const began = Date.now();
  let moves = 0;
  // Not waited for one by one: the protocol answers a move only once the page
  // has taken it, which held the finger to one move every two or three frames
  // (24 a second), and a page then has nothing new to draw in between.
  const sent = [];
  while (Date.now() - began < ms) {
    await sleep(16);
    sent.push(cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(2 * Math.PI * (Date.now() - began) / 1000) }));
    moves++;
  }
  await Promise.all(sent);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  return moves;
}

// DrawFrame events in a trace, by process: the page's compositor is the
// process with the most.
function drawFrames(trace) {
  const events = JSON.parse(trace.toString()).traceEvents || [];
  const byPid = new Map();
  for (const e of events) if (e.name === 'DrawFrame') byPid.set(e.pid, (byPid.get(e.pid) || 0) + 1);
  return Math.max(0, ...byPid.values());
}

async function measure(browser, server, state, run) {
  const context = await browser.newContext(PHONE);
  await context.route(server.url + 'floor.html', route => route.fulfill({ contentType: 'text/html', body: FLOOR }));
  const page = await context.newPage();
  cdp = await context.newCDPSession(page);
  try {
    const at = await open(page, server, state);
    const canvas = await peek(page, '(c => c.width + "x" + c.height)(document.querySelector("canvas"))');
    const frame0 = (await dump(page) || {}).frame;
    const dragging = state.startsWith('drag');
    await browser.startTracing(page, { categories: ['disabled-by-default-devtools.timeline.frame', 'devtools.timeline'] });
    const before = ticks(process.pid);
    const began = Date.now();
    const moves = dragging ? await circle(at, SECONDS * 1000) : (await sleep(SECONDS * 1000), 0);
    const seconds = (Date.now() - began) / 1000;
    const cpu = percent(before, ticks(process.pid), seconds);
    const result = { state, run, cpu, canvas };
    // The finger's moves sent a second.
    if (dragging) result.touchMovesPerSecond = moves / seconds;
    result.drawnPerSecond = drawFrames(await browser.stopTracing()) / seconds;
    const frame1 = (await dump(page) || {}).frame;
    if (frame0 !== undefined && frame1 !== undefined) result.gameFramesPerSecond = (frame1 - frame0) / seconds;
    const shot = (await cdp.send('Page.captureScreenshot', { format: 'png' })).data;
    fs.writeFileSync(path.join(out, `${run}-${state}.png`), Buffer.from(shot, 'base64'));
    return result;
  } finally {
    await context.close();
  }
}

const median = xs => {
  const s = [...xs].sort((a, b) => a - b), n = s.length;
  return n === 0 ? null : n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
};
const fixed = (v, d = 1) => (v === null || v === undefined ? '-' : v.toFixed(d));

async function main() {
  fs.mkdirSync(out, { recursive: true });
  const server = await serve(site);
  const results = [];
  try {
    for (let run = 1; run <= RUNS; run++) {
      const browser = await chromium.launch({ executablePath: browserPath, args: ['--no-sandbox', AUTOPLAY] });
      try {
        for (const state of STATES) {
          const r = await measure(browser, server, state, run);
          results.push(r);
          console.error(`run ${run} ${state}: ${fixed(r.cpu)} % of a core` +
                        (r.drawnPerSecond !== undefined ? `, ${fixed(r.drawnPerSecond)} drawn frames/s, ${fixed(r.touchMovesPerSecond)} finger moves/s` : '') +
                        (r.gameFramesPerSecond !== undefined ? `, ${fixed(r.gameFramesPerSecond)} game frames/s` : '') +
                        ` (canvas ${r.canvas})`);
        }
      } finally {
        await browser.close();
      }
    }
  } finally {
    server.close();
  }
  fs.writeFileSync(path.join(out, 'results.json'), JSON.stringify({ results }, null, 1));
  const of = (state, key) => results.filter(r => r.state === state && r[key] !== undefined).map(r => r[key]);
  // Each run's figure over its own floor's (the drags' over the floor page
  // under the same finger), then the median of those.
  const floorOf = state => (state.startsWith('drag') ? 'drag-floor' : 'floor');
  const ratios = (state, key, floorKey = key) => results.filter(r => r.state === state && r[key] !== undefined).map(r => {
    const base = results.find(f => f.state === floorOf(state) && f.run === r.run);
    return r[key] / base[floorKey];
  });
  const summary = { seconds: SECONDS, runs: RUNS, cores: require('os').cpus().length, load: require('os').loadavg()[0] };
  console.log(`web-floor: ${RUNS} runs of ${SECONDS} s, medians; CPU = all browser processes, % of one core`);
  console.log(`${'state'.padEnd(11)} ${'CPU %'.padStart(7)} ${'x floor'.padStart(8)} ${'drawn/s'.padStart(8)} ${'x floor'.padStart(8)} ${'game f/s'.padStart(9)}  runs (CPU; x floor)`);
  for (const state of STATES) {
    const cpu = median(of(state, 'cpu')), cpuRatio = median(ratios(state, 'cpu'));
    const drawn = median(of(state, 'drawnPerSecond')), drawnRatio = median(ratios(state, 'drawnPerSecond'));
    const game = median(of(state, 'gameFramesPerSecond'));
    summary[state] = { cpu, cpuRatio, runsCpu: of(state, 'cpu').map(v => Math.round(v)),
                       runsCpuRatio: ratios(state, 'cpu').map(v => Math.round(v * 100) / 100) };
    if (drawn !== null) Object.assign(summary[state], { drawnPerSecond: drawn, drawnRatio });
    if (game !== null) summary[state].gameFramesPerSecond = game;
    console.log(`${state.padEnd(11)} ${fixed(cpu).padStart(7)} ${fixed(cpuRatio, 2).padStart(8)} ` +
                `${fixed(drawn).padStart(8)} ${fixed(drawnRatio, 2).padStart(8)} ` +
                `${fixed(game).padStart(9)}  ${of(state, 'cpu').map(v => v.toFixed(0)).join(' ')}; ` +
                ratios(state, 'cpu').map(v => v.toFixed(2)).join(' '));
  }
  console.log('(drag rows: CPU against drag-floor; drawn/s: DrawFrame events in the trace, against drag-floor)');
  console.log('JSON ' + JSON.stringify(summary));
  fs.writeFileSync(path.join(out, 'results.json'), JSON.stringify({ summary, results }, null, 1));
}

main().catch(e => { console.error(e); process.exit(1); });
