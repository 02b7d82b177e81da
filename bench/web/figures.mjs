// The browser's figures for bench/web_figures.sh, measured in Debian's headless Chromium
// driven through the DevTools protocol by the puppeteer-core that tests/web pins. Not a
// test: a figure may be as slow as the machine makes it; the helper fails only when the
// site does not work (no white frame, no title, no table, no box, no ended page, no
// figures from the benchmark page).
//
//   node bench/web/figures.mjs startup <site> <runs>
//       navigation → first white frame and → title, a fresh browser profile each run
//   node bench/web/figures.mjs rest <site> <seconds>
//       the title at rest with the pointer still: the page's callbacks and the renderer's
//       CPU time over the window
//   node bench/web/figures.mjs blends <bench folder> <native benchmark JSON, or ->
//       the blends' ratios to memcpy in WebAssembly (tobimeku_web_blend_bench) against
//       the native ones
//   node bench/web/figures.mjs shots <site> <folder>
//       a screenshot of every stage: loading, presents, title, the table, a message box,
//       the ended page (and the title at two device pixels per CSS pixel)
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const chromium = '/usr/bin/chromium';

// ---------------------------------------------------------------------------------------
// What the game does by design, from its own source

// The presents scene's and the title's own timing, read from their sources: the white
// pause, the presents' fade (steps × period) and the title's fade-in. A period below the
// timer's high-resolution limit is served at 90 % of itself (timing/periodic_timer.cpp),
// and every fade step comes one period after the one before.
function designTiming() {
  const read = (file) => fs.readFileSync(path.join(root, file), 'utf8');
  const constant = (text, name, file) => {
    const found = new RegExp(`\\b${name}\\s*=\\s*(\\d+)`).exec(text);
    if (!found) throw new Error(`${file} no longer defines ${name}: bench/web/figures.mjs needs updating`);
    return Number(found[1]);
  };
  const presents = read('scenes/presents_scene.cpp');
  const title = read('scenes/title_scene.cpp');
  const timer = read('timing/periodic_timer.cpp');
  const limit = constant(timer, 'kHighResolutionLimit', 'timing/periodic_timer.cpp');
  const served = period => (period < limit ? Math.floor(period * 90 / 100) : period);
  const white = constant(presents, 'kWhitePauseMs', 'scenes/presents_scene.cpp');
  const fadeSteps = constant(presents, 'kFadeSteps', 'scenes/presents_scene.cpp');
  const fadePeriod = served(constant(presents, 'kFadePeriodMs', 'scenes/presents_scene.cpp'));
  const titleSteps = constant(title, 'kFadeInSteps', 'scenes/title_scene.cpp');
  const titlePeriod = served(constant(title, 'kTransitionPeriodMs', 'scenes/title_scene.cpp'));
  return {
    white, fadeSteps, fadePeriod, titleSteps, titlePeriod,
    total: white + fadeSteps * fadePeriod + titleSteps * titlePeriod,
  };
}

// Points of the 640×480 picture: white in the presents scene before the logo comes in,
// and the title's green felt, which nothing of the title covers (logo at 112, 25; the
// buttons from x 170 at y 150, 250 and 350; the credit line 30 pixels above the bottom).
const whitePoints = [[4, 4], [320, 60], [635, 240], [320, 470], [4, 475]];
const feltPoints = [[20, 200], [610, 200], [40, 300], [600, 300]];
const samplePoints = [...whitePoints, ...feltPoints];
// A point of the title's felt with no button under it, where the pointer rests.
const restingPoint = [40, 300];
// The title's buttons, as tests/web/browser/support.js clicks them.
const startButton = [320, 175];

// ---------------------------------------------------------------------------------------
// The browser and the site's server

function loadDriver() {
  const require = createRequire(path.join(root, 'tests/web/package.json'));
  try {
    return require('puppeteer-core');
  } catch (error) {
    throw new Error('puppeteer-core is not installed in tests/web/node_modules: run scripts/install-deps.sh web');
  }
}

const temporaries = [];
function temporaryFolder(purpose) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), `tobimeku-figures-${purpose}-`));
  temporaries.push(folder);
  return folder;
}

// Debian's Chromium, headless, with a fresh profile of its own.
async function launch({deviceScaleFactor = 1} = {}) {
  if (!fs.existsSync(chromium)) throw new Error(`there is no ${chromium}: run scripts/install-deps.sh web`);
  const browser = await loadDriver().launch({
    executablePath: chromium,
    headless: true,
    userDataDir: temporaryFolder('profile'),
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    defaultViewport: {width: 1024, height: 768, deviceScaleFactor},
    protocolTimeout: 120000,
  });
  return browser;
}

const mimeTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml', '.png': 'image/png', '.txt': 'text/plain; charset=utf-8',
};

// Serves `folder` on a free local port, with `pages` (name → HTML) beside its files. The
// file named in `held` is answered up to half of its bytes, and the rest only once
// release() is called: the loading screen stays up, its progress bar half full.
async function serve(folder, {pages = {}, held = null} = {}) {
  const base = fs.realpathSync(folder);
  let release = null;
  const released = new Promise(resolve => { release = resolve; });
  const sockets = new Set();
  const server = http.createServer(async (request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    if (name.endsWith('/')) name += 'index.html';
    let body = pages[name.slice(1)] !== undefined ? Buffer.from(pages[name.slice(1)]) : null;
    const file = path.resolve(base, '.' + name);
    if (!body && file.startsWith(base + path.sep) && fs.existsSync(file) && fs.statSync(file).isFile()) {
      body = fs.readFileSync(file);
    }
    if (!body) {
      response.writeHead(404, {'Content-Type': 'text/plain'});
      response.end('not found\n');
      return;
    }
    response.writeHead(200, {
      'Content-Type': mimeTypes[path.extname(name)] || 'application/octet-stream',
      'Content-Length': body.length, 'Cache-Control': 'no-cache',
    });
    if (held && name === `/${held}`) {
      // Every request waits, the offline cache's as well as the page's own.
      response.write(body.subarray(0, body.length >> 1));
      await released;
      response.end(body.subarray(body.length >> 1));
      return;
    }
    response.end(body);
  });
  server.on('connection', socket => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    release: () => release(),
    async stop() {
      release();
      const closed = new Promise(resolve => server.close(resolve));
      for (const socket of sockets) socket.destroy();
      await closed;
    },
  };
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

async function waitFor(what, probe, timeoutMs = 30000, intervalMs = 100) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const answer = await probe();
    if (answer) return answer;
    if (Date.now() > end) throw new Error(`${what} within ${timeoutMs / 1000} s`);
    await sleep(intervalMs);
  }
}

// ---------------------------------------------------------------------------------------
// Scripts run in the page before its own

// Watches the game's canvas on every animation frame and notes, on the page's clock (0 is
// the navigation's start): the first frame where the shown 640-pixel-wide canvas is white
// at the first `whiteCount` points, and every change of the colours at `points`. Stops
// when told (stopped = true), so that it wakes the page no more.
function watchCanvas(points, whiteCount) {
  const frame = window.requestAnimationFrame.bind(window);
  const watch = window.tobimekuWatch = {firstWhite: null, changes: [], stopped: false};
  let last = '';
  const look = () => {
    if (watch.stopped) return;
    const canvas = document.querySelector('.client canvas.picture');
    if (canvas && canvas.width && canvas.getClientRects().length) {
      const context = canvas.getContext('2d');
      const values = points.map(([x, y]) => Array.from(context.getImageData(x, y, 1, 1).data.subarray(0, 3)));
      const now = performance.now();
      const white = values.slice(0, whiteCount).every(v => v.every(c => c === 255));
      if (watch.firstWhite === null && white && canvas.width === 640) watch.firstWhite = now;
      const key = `${canvas.width}×${canvas.height} ${values.join(' ')}`;
      if (key !== last) {
        last = key;
        watch.changes.push({at: now, size: [canvas.width, canvas.height], values});
      }
    }
    frame(look);
  };
  frame(look);
}

// Counts every callback the page's scheduler runs, by kind: timeouts, intervals,
// animation frames, messages through MessageChannel ports or to the window.
function countCallbacks() {
  const counts = {};
  const note = kind => { counts[kind] = (counts[kind] || 0) + 1; };
  for (const name of ['setTimeout', 'setInterval']) {
    const real = window[name];
    window[name] = function(callback, ...rest) {
      if (typeof callback !== 'function') return real.call(window, callback, ...rest);
      return real.call(window, function() {
        note(name);
        return callback.apply(this, arguments);
      }, ...rest);
    };
  }
  const realFrame = window.requestAnimationFrame;
  window.requestAnimationFrame = function(callback) {
    return realFrame.call(window, time => {
      note('requestAnimationFrame');
      return callback(time);
    });
  };
  const wrapped = new WeakMap();
  const counting = (kind, listener) => {
    if (typeof listener !== 'function') return listener;
    if (!wrapped.has(listener)) {
      wrapped.set(listener, function(event) {
        note(kind);
        return listener.call(this, event);
      });
    }
    return wrapped.get(listener);
  };
  for (const [target, kind] of [[MessagePort.prototype, 'MessageChannel'], [window, 'window message']]) {
    const add = target.addEventListener;
    const remove = target.removeEventListener;
    target.addEventListener = function(type, listener, options) {
      return add.call(this, type, type === 'message' ? counting(kind, listener) : listener, options);
    };
    target.removeEventListener = function(type, listener, options) {
      return remove.call(this, type, type === 'message' ? counting(kind, listener) : listener, options);
    };
  }
  const onmessage = Object.getOwnPropertyDescriptor(MessagePort.prototype, 'onmessage');
  Object.defineProperty(MessagePort.prototype, 'onmessage', {
    configurable: true,
    get() { return onmessage.get.call(this); },
    set(listener) { onmessage.set.call(this, counting('MessageChannel', listener)); },
  });
  window.tobimekuCallbacks = {counts, reset() { for (const k in counts) delete counts[k]; }};
}

// ---------------------------------------------------------------------------------------
// The game's page

class GamePage {
  constructor(page) {
    this.page = page;
    this.errors = [];
    page.on('pageerror', error => this.errors.push(`page error: ${error.message}`));
    page.on('console', message => {
      if (message.type() === 'error') this.errors.push(`console: ${message.text()}`);
    });
  }

  // The canvas watcher (watchCanvas) installed for the next document of the page.
  async watchNextDocument() {
    await this.page.evaluateOnNewDocument(watchCanvas, samplePoints, whitePoints.length);
  }

  static async open(browser, url, {waitUntil = 'load'} = {}) {
    const game = new GamePage(await browser.newPage());
    await game.watchNextDocument();
    await game.page.goto(url, {waitUntil});
    return game;
  }

  watch() { return this.page.evaluate(() => window.tobimekuWatch); }

  // The last change the watcher saw before the picture stayed still for quietMs on the
  // title's felt: the title's last fade-in step. (The presents' white is still for longer
  // than that at the points watched: only the felt ends the wait.)
  async waitForTitle(quietMs = 1500, timeoutMs = 90000) {
    const feltOf = change => change.values.slice(whitePoints.length);
    const isTitle = change => change.size[0] === 640 && change.size[1] === 480 &&
                              feltOf(change).every(([r, g, b]) => g > r + 16 && g > b + 16);
    let seen = 'no canvas';
    const watch = await waitFor('no still picture of the title', async () => {
      const now = await this.page.evaluate(() => performance.now());
      const watch = await this.watch();
      const last = watch.changes[watch.changes.length - 1];
      // An uncaught error ends the wait: the game has stopped, or never started.
      if (this.errors.some(e => e.startsWith('page error'))) throw new Error('the page failed');
      if (!last) return null;
      seen = `a ${last.size.join('×')} canvas with rgb(${feltOf(last).join(') rgb(')}) on the felt`;
      return isTitle(last) && now - last.at >= quietMs ? watch : null;
    }, timeoutMs, 200).catch(async error => {
      throw new Error(`${error.message}: last saw ${seen}${await this.says()}`);
    });
    if (watch.firstWhite === null) throw new Error('the title came without a white frame before it');
    await this.page.evaluate(() => { window.tobimekuWatch.stopped = true; });
    // When the game's own files had arrived, on the same clock.
    const arrived = await this.page.evaluate(() => Object.fromEntries(
      performance.getEntriesByType('resource')
          .filter(e => /\/tobimeku\.(js|wasm|data)$/.test(e.name))
          .map(e => [e.name.replace(/.*\//, ''), e.responseEnd])));
    return {firstWhite: watch.firstWhite, title: watch.changes[watch.changes.length - 1].at, arrived};
  }

  // What the page says besides the game: its loading or ended screen, and its errors.
  async says() {
    const text = await this.page.evaluate(() =>
      (document.querySelector('section.ended, #loading:not([hidden])') || {}).textContent || '');
    const parts = [];
    if (text.trim()) parts.push(`the page says "${text.trim()}"`);
    parts.push(...this.errors.slice(-5));
    return parts.length ? `; ${parts.join('; ')}` : '';
  }

  canvasSize() {
    return this.page.evaluate(() => {
      const canvas = document.querySelector('.client canvas.picture');
      return canvas ? [canvas.width, canvas.height] : null;
    });
  }

  // A real click at game pixel (x, y), or only the pointer moved there.
  async pointAt(x, y, click = true) {
    const canvas = await this.page.$('.client canvas.picture');
    if (!canvas) throw new Error('there is no game canvas');
    const box = await canvas.boundingBox();
    const [width, height] = await this.canvasSize();
    const px = box.x + (x + 0.5) * box.width / width;
    const py = box.y + (y + 0.5) * box.height / height;
    if (click) await this.page.mouse.click(px, py);
    else await this.page.mouse.move(px, py);
  }

  digest() {
    return this.page.evaluate(() => {
      const canvas = document.querySelector('.client canvas.picture');
      if (!canvas || !canvas.width) return 'no canvas';
      const data = new Uint32Array(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data.buffer);
      let hash = 0x811C9DC5;
      for (let i = 0; i < data.length; ++i) hash = Math.imul(hash ^ data[i], 0x01000193);
      return `${canvas.width}×${canvas.height} ${(hash >>> 0).toString(16)}`;
    });
  }

  // Waits until the canvas is width × height and has not changed for quietMs.
  async waitForStill(width, height, quietMs = 1200, timeoutMs = 30000) {
    let last = null;
    let since = Date.now();
    await waitFor(`no still ${width}×${height} picture`, async () => {
      const now = await this.digest();
      if (now !== last) {
        last = now;
        since = Date.now();
      }
      return now.startsWith(`${width}×${height} `) && Date.now() - since >= quietMs;
    }, timeoutMs, 150).catch(async error => { throw new Error(`${error.message}${await this.says()}`); });
  }

  box() {
    return this.page.evaluate(() => {
      const box = document.querySelector('.backdrop .box');
      return box ? {caption: box.querySelector('.box-caption').textContent} : null;
    });
  }

  async waitForBox(caption) {
    return waitFor(`no message box "${caption}"`, async () => {
      const box = await this.box();
      return box && box.caption === caption ? box : null;
    }, 15000);
  }

  async clickButton(selector, label) {
    for (const button of await this.page.$$(selector)) {
      if (await button.evaluate(b => b.textContent) === label) {
        await button.click();
        return;
      }
    }
    throw new Error(`no button "${label}" (${selector})`);
  }

  async chooseMenu(menu, item) {
    await this.clickButton('.menubar .menu-top > button', menu);
    await this.clickButton('.menubar .menu:not([hidden]) button', item);
  }
}

// ---------------------------------------------------------------------------------------
// Figures

const median = values => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const fixed = (value, digits = 0) => (value === null || value === undefined || Number.isNaN(value) ? '-' : value.toFixed(digits));
const row = (...cells) => console.log(`${String(cells[0]).padEnd(46)}${cells.slice(1).map(c => String(c).padStart(12)).join('')}`);

async function startupFigures(site, runs) {
  const design = designTiming();
  const server = await serve(site);
  const results = [];
  try {
    for (let run = 1; run <= runs; ++run) {
      const browser = await launch();
      try {
        const game = await GamePage.open(browser, server.url);
        const times = await game.waitForTitle();
        results.push(times);
      } finally {
        await browser.close();
      }
    }
  } finally {
    await server.stop();
  }
  const white = median(results.map(r => r.firstWhite));
  const title = median(results.map(r => r.title));
  const whiteToTitle = median(results.map(r => r.title - r.firstWhite));
  console.log(`start-up (median of ${runs} runs, a fresh profile each; ms on the page's clock from the navigation's start)`);
  row('measure', 'ms', 'by design', 'overhead', 'ratio');
  for (const file of ['tobimeku.js', 'tobimeku.wasm', 'tobimeku.data']) {
    const times = results.map(r => r.arrived[file]).filter(t => t !== undefined);
    if (times.length) row(`navigation → ${file} received`, fixed(median(times)), '', '', '');
  }
  row('navigation → first white frame', fixed(white), '', '', '');
  row('first white frame → title shown', fixed(whiteToTitle), design.total, fixed(whiteToTitle - design.total),
      fixed(whiteToTitle / design.total, 2));
  row('navigation → title shown', fixed(title), design.total, fixed(title - design.total),
      fixed(title / design.total, 2));
  console.log(`by design: ${design.white} ms white, the presents' fade ${design.fadeSteps} × ${design.fadePeriod} ms, ` +
              `the title's fade-in ${design.titleSteps} × ${design.titlePeriod} ms = ${design.total} ms ` +
              `(scenes/presents_scene.cpp, scenes/title_scene.cpp)`);
  console.log(`runs (white/title ms): ${results.map(r => `${fixed(r.firstWhite)}/${fixed(r.title)}`).join('  ')}`);
}

// CPU seconds of the browser's processes by type, as the browser itself counts them.
async function processTimes(browser) {
  try {
    const session = await browser.target().createCDPSession();
    const {processInfo} = await session.send('SystemInfo.getProcessInfo');
    await session.detach();
    const byType = {};
    for (const p of processInfo) byType[p.type] = (byType[p.type] || 0) + p.cpuTime;
    const renderers = processInfo.filter(p => p.type === 'renderer').map(p => p.id);
    return {byType, renderers};
  } catch (error) {
    return null;
  }
}

// Voluntary context switches of all threads of the processes: each is one sleep ended.
function switches(pids) {
  let total = 0;
  for (const pid of pids) {
    let tasks = [];
    try {
      tasks = fs.readdirSync(`/proc/${pid}/task`);
    } catch (error) {
      continue;
    }
    for (const task of tasks) {
      try {
        const status = fs.readFileSync(`/proc/${pid}/task/${task}/status`, 'utf8');
        total += Number(/voluntary_ctxt_switches:\s*(\d+)/.exec(status)[1]);
      } catch (error) {
        // a thread that ended meanwhile
      }
    }
  }
  return total;
}

// The yardstick at rest: the least a page does to show a 640×480 white picture.
const yardstickPage = '<!DOCTYPE html><meta charset="utf-8"><title>yardstick</title>' +
  '<body style="margin:0;background:#3a3a3a;display:flex;align-items:center;justify-content:center;height:100vh">' +
  '<canvas width="640" height="480"></canvas><script>' +
  'const c = document.querySelector("canvas").getContext("2d", {alpha: false});' +
  'c.fillStyle = "#fff"; c.fillRect(0, 0, 640, 480);</script>';

// What a page costs over `seconds` once `settle` has brought it to rest: its callbacks by
// kind, the renderer's main-thread times (Performance.getMetrics), the CPU time of the
// browser's processes by type and the renderer threads' context switches.
async function measureAtRest(url, seconds, settle) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(countCallbacks);
    await settle(page);
    const session = await page.createCDPSession();
    await session.send('Performance.enable');
    const metrics = async () => Object.fromEntries(
      (await session.send('Performance.getMetrics')).metrics.map(m => [m.name, m.value]));
    await page.evaluate(() => window.tobimekuCallbacks.reset());
    const before = await metrics();
    const processesBefore = await processTimes(browser);
    const pids = processesBefore ? processesBefore.renderers : [];
    const switchesBefore = switches(pids);
    const start = Date.now();
    await sleep(seconds * 1000);
    const elapsed = (Date.now() - start) / 1000;
    const switchesAfter = switches(pids);
    const processesAfter = await processTimes(browser);
    const after = await metrics();
    const counts = await page.evaluate(() => ({...window.tobimekuCallbacks.counts}));
    const perSecond = {};
    perSecond.callbacks = Object.values(counts).reduce((a, b) => a + b, 0) / elapsed;
    for (const kind of callbackKinds) perSecond[kind] = (counts[kind] || 0) / elapsed;
    for (const name of mainThreadMetrics) perSecond[name] = (after[name] - before[name]) * 1000 / elapsed;
    if (processesBefore && processesAfter) {
      for (const type of Object.keys(processesAfter.byType)) {
        perSecond[`cpu ${type}`] =
          (processesAfter.byType[type] - (processesBefore.byType[type] || 0)) * 1000 / elapsed;
      }
      perSecond.switches = (switchesAfter - switchesBefore) / elapsed;
    }
    return {elapsed, perSecond};
  } finally {
    await browser.close();
  }
}

const callbackKinds = ['setTimeout', 'setInterval', 'requestAnimationFrame', 'MessageChannel', 'window message'];
const mainThreadMetrics = ['TaskDuration', 'ScriptDuration', 'LayoutDuration', 'RecalcStyleDuration'];

async function restFigures(site, seconds) {
  const server = await serve(site, {pages: {'yardstick.html': yardstickPage}});
  let game = null;
  let yardstick = null;
  try {
    game = await measureAtRest(server.url, seconds, async page => {
      const watched = new GamePage(page);
      await watched.watchNextDocument();
      await page.goto(server.url, {waitUntil: 'load'});
      await watched.waitForTitle();
      await watched.pointAt(...restingPoint, false);
      await sleep(2000);
    });
    yardstick = await measureAtRest(`${server.url}yardstick.html`, seconds, async page => {
      await page.goto(`${server.url}yardstick.html`, {waitUntil: 'load'});
      await page.mouse.move(512, 384);
      await sleep(2000);
    });
  } finally {
    await server.stop();
  }
  const ratio = (a, b) => (b > 0 ? fixed(a / b, 2) : '-');
  const line = (label, key, digits) =>
    row(label, fixed(game.perSecond[key], digits), fixed(yardstick.perSecond[key], digits),
        ratio(game.perSecond[key], yardstick.perSecond[key]));
  console.log(`at rest, per second over ${seconds} s: the title with the pointer still on the felt, ` +
              'against a yardstick page (one 640×480 white canvas, no script after its load)');
  row('measure (per second)', 'title', 'yardstick', 'ratio');
  line('page callbacks, all kinds', 'callbacks', 2);
  for (const kind of callbackKinds) line(`  ${kind}`, kind, 2);
  for (const name of mainThreadMetrics) line(`main thread ${name}, ms`, name, 3);
  const types = Object.keys(game.perSecond).filter(k => k.startsWith('cpu ')).sort();
  for (const key of types) line(`CPU of the ${key.slice(4).replace(/^(\w+)\.mojom\.\w+$/, '$1')} process, ms`, key, 1);
  if ('switches' in game.perSecond) line('renderer threads\' context switches', 'switches', 1);
  console.log('(CPU from SystemInfo.getProcessInfo, counted by the kernel in 10 ms ticks; the ' +
              'protocol\'s own reads fall inside the window)');
}

async function blendFigures(benchFolder, nativeJson) {
  const page = '<!DOCTYPE html><meta charset="utf-8"><title>blends</title>' +
               '<script src="tobimeku_web_blend_bench.js"></script>';
  const server = await serve(benchFolder, {pages: {'index.html': page}});
  const browser = await launch();
  const lines = [];
  try {
    const tab = await browser.newPage();
    let finished = null;
    const done = new Promise(resolve => { finished = resolve; });
    tab.on('console', message => {
      const text = message.text();
      lines.push(text);
      if (text === 'done') finished();
    });
    tab.on('pageerror', error => lines.push(`page error: ${error.message}`));
    await tab.goto(server.url, {waitUntil: 'load'});
    let timer = null;
    const limit = new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error(
        `the benchmark page gave no figures within 180 s: ${lines.join(' | ')}`)), 180000);
    });
    await Promise.race([done, limit]).finally(() => clearTimeout(timer));
  } finally {
    await browser.close();
    await server.stop();
  }
  const wasm = {};
  for (const line of lines) {
    const [name, value] = line.split(' ');
    if (value !== undefined) wasm[name] = Number.isNaN(Number(value)) ? value : Number(value);
  }
  if (!wasm.memcpy) throw new Error(`the benchmark page printed no memcpy time: ${lines.join(' | ')}`);

  const native = {};
  if (nativeJson !== '-') {
    const report = JSON.parse(fs.readFileSync(nativeJson, 'utf8'));
    for (const b of report.benchmarks) native[b.name.replace(/^BM_/, '').replace(/\/.*/, '')] = b;
  }
  const blends = ['CopyFaded', 'CopyBlended', 'CopyBlendedMmx'];
  console.log(`blends on 800×600 pictures (${wasm.bytes} bytes), as ratios to one memcpy of the same bytes`);
  console.log(`WebAssembly rows: ${wasm.kernels}` +
              (wasm.kernels === 'sse2' ? ' (the SSE2 rows on WebAssembly\'s 128-bit vectors)' : ' (not the vector rows)'));
  row('blend', 'wasm µs', 'wasm ratio', 'native µs', 'nat. ratio', 'wasm/native');
  const nativeMemcpy = native.GfxMemcpy ? native.GfxMemcpy.median_us : null;
  row('memcpy', fixed(wasm.memcpy, 1), '1.00', fixed(nativeMemcpy, 1), nativeMemcpy ? '1.00' : '-',
      nativeMemcpy ? fixed(wasm.memcpy / nativeMemcpy, 2) : '-');
  for (const name of blends) {
    const ratio = wasm[name] / wasm.memcpy;
    const n = native[name];
    const nativeRatio = n ? n.ratio_to_memcpy : null;
    row(name, fixed(wasm[name], 1), fixed(ratio, 2), fixed(n ? n.median_us : null, 1), fixed(nativeRatio, 2),
        nativeRatio ? fixed(ratio / nativeRatio, 2) : '-');
  }
  console.log('the reference (one byte at a time) rows in WebAssembly over the same bytes:');
  row('rows', 'wasm µs', 'wasm ratio', 'vector gain', '', '');
  for (const name of blends) {
    const reference = wasm[`scalar.${name}`];
    row(`${name}, reference rows`, fixed(reference, 1), fixed(reference / wasm.memcpy, 2),
        fixed(reference / wasm[name], 2), '', '');
  }
  console.log('wasm/native: the ratio to memcpy in the browser over the native one (1 = the same cost ' +
              'relative to a copy); the last column of the memcpy row compares the copies themselves.');
  console.log('The game\'s cross-fades take CopyBlendedMmx only where the processor reports MMX ' +
              '(effects/cpu_features.cpp), so in the browser they take CopyBlended.');
}

async function shotFigures(site, folder) {
  fs.mkdirSync(folder, {recursive: true});
  // A previous run's screenshots go, so that the folder shows this run only.
  for (const name of fs.readdirSync(folder)) {
    if (/^\d\d-[\w-]+\.png$/.test(name)) fs.rmSync(path.join(folder, name));
  }
  const taken = [];
  const shot = async (page, name) => {
    const file = path.join(folder, `${String(taken.length + 1).padStart(2, '0')}-${name}.png`);
    await page.screenshot({path: file});
    taken.push(file);
  };
  // The artwork and the font held back half-way: the loading screen with its progress.
  const server = await serve(site, {held: 'tobimeku.data'});
  const browser = await launch();
  try {
    const game = await GamePage.open(browser, server.url, {waitUntil: 'domcontentloaded'});
    await waitFor('no progress on the loading screen', () => game.page.evaluate(() => {
      const progress = document.getElementById('loading-progress');
      return progress && progress.max > 1 && progress.value > 0;
    }), 30000);
    await shot(game.page, 'loading');
    server.release();

    // The presents: its first white frame, then the logo half faded in.
    await waitFor('no white frame', async () => (await game.watch()).firstWhite !== null, 60000, 20);
    await shot(game.page, 'presents-white');
    // Half-way through the presents' fade, by its design timing.
    const design = designTiming();
    const white = (await game.watch()).firstWhite;
    const halfWay = white + design.white + design.fadeSteps * design.fadePeriod / 2;
    await sleep(Math.max(0, halfWay - await game.page.evaluate(() => performance.now())));
    await shot(game.page, 'presents');

    await game.waitForTitle();
    await shot(game.page, 'title');
    await game.pointAt(...startButton);
    await game.waitForStill(800, 600, 2500);
    await shot(game.page, 'table');

    await game.chooseMenu('ヘルプ(H)', 'バージョン情報(V)');
    await game.waitForBox('バージョン情報');
    await shot(game.page, 'about-box');
    await game.clickButton('.backdrop .box-buttons button', 'OK');

    await game.chooseMenu('ゲーム(G)', '終了(Q)');
    await game.waitForBox('トビメク');
    await shot(game.page, 'quit-box');
    await game.clickButton('.backdrop .box-buttons button', 'はい(Y)');
    await waitFor('no ended page', () => game.page.evaluate(() => Boolean(document.querySelector('section.ended'))), 15000);
    await shot(game.page, 'ended');
  } catch (error) {
    throw new Error(`${error.message} (screenshots so far: ${folder})`);
  } finally {
    await browser.close();
    await server.stop();
  }

  // The title at two device pixels per CSS pixel: the picture must stay sharp.
  const sharp = await serve(site);
  const retina = await launch({deviceScaleFactor: 2});
  try {
    const game = await GamePage.open(retina, sharp.url);
    await game.waitForTitle();
    await shot(game.page, 'title-2x');
  } finally {
    await retina.close();
    await sharp.stop();
  }
  console.log(`screenshots (${taken.length}) in ${folder}:`);
  for (const file of taken) console.log(`  ${path.basename(file)}`);
}

// ---------------------------------------------------------------------------------------

const [command, ...args] = process.argv.slice(2);
const commands = {
  startup: () => startupFigures(args[0], Number(args[1] || 5)),
  rest: () => restFigures(args[0], Number(args[1] || 10)),
  blends: () => blendFigures(args[0], args[1] || '-'),
  shots: () => shotFigures(args[0], args[1] || '/tmp/tobimeku-web-shots'),
};
if (!commands[command] || !args[0]) {
  console.error('usage: node bench/web/figures.mjs startup|rest|blends|shots <folder> [argument]');
  process.exit(2);
}
try {
  await commands[command]();
} catch (error) {
  console.error(`web figures (${command}): ${error.message}`);
  process.exitCode = 1;
} finally {
  for (const folder of temporaries) fs.rmSync(folder, {recursive: true, force: true});
}
