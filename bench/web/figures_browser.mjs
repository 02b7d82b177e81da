// What bench/web/figures.mjs measures with: Debian's headless Chromium driven through the
// DevTools protocol by the puppeteer-core that tests/web pins, the site served as a host
// serves it (nginx with the shipped configuration, as the browser tests serve it, so the
// compressed copies travel as they would), the scripts the figures put into the game's
// page before its own, and the game's page driven with real input.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const chromium = '/usr/bin/chromium';
// Resolves as the browser tests do, from their own folder and its node_modules.
const testsRequire = createRequire(path.join(root, 'tests/web/package.json'));

// ---------------------------------------------------------------------------------------
// Points of the game's picture

// Points of the 640×480 picture: white in the presents scene before the logo comes in,
// and the title's green felt, which nothing of the title covers (logo at 112, 25; the
// buttons from x 170 at y 150, 250 and 350; the credit line 30 pixels above the bottom).
export const whitePoints = [[4, 4], [320, 60], [635, 240], [320, 470], [4, 475]];
const feltPoints = [[20, 200], [610, 200], [40, 300], [600, 300]];
const samplePoints = [...whitePoints, ...feltPoints];
// A point of the title's felt with no button under it, where the pointer rests.
export const restingPoint = [40, 300];
// The title's buttons, as tests/web/browser/support.js clicks them.
export const startButton = [320, 175];

// ---------------------------------------------------------------------------------------
// The browser

function loadDriver() {
  try {
    return testsRequire('puppeteer-core');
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
export function removeTemporaries() {
  for (const folder of temporaries.splice(0)) fs.rmSync(folder, {recursive: true, force: true});
}

// Debian's Chromium, headless, with a fresh profile of its own: every visit is a first one,
// with nothing cached.
export async function launch({deviceScaleFactor = 1} = {}) {
  if (!fs.existsSync(chromium)) throw new Error(`there is no ${chromium}: run scripts/install-deps.sh web`);
  return loadDriver().launch({
    executablePath: chromium,
    headless: true,
    userDataDir: temporaryFolder('profile'),
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    defaultViewport: {width: 1024, height: 768, deviceScaleFactor},
    protocolTimeout: 120000,
  });
}

export const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// CPU seconds of the browser's processes by type, as the browser itself counts them.
export async function processTimes(browser) {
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

// Waits until the browser just launched has finished starting: its processes together use
// under a tenth of one core over half a second (at most 10 s). A fresh Chromium spends its
// first second or so on its own pages (the omnibox's popup alone takes some 700 ms of a
// renderer); on two cores that would be timed as the game's start, which a player, whose
// browser is already running when they open the game, never waits for. The profile stays
// fresh: nothing of the site is cached. The milliseconds waited.
export async function waitUntilBrowserIdle(browser) {
  const windowMs = 500;
  const quietCpuMs = 50;
  const mostMs = 10000;
  const cpuMs = times => 1000 * Object.values(times.byType).reduce((sum, seconds) => sum + seconds, 0);
  const started = Date.now();
  let before = await processTimes(browser);
  while (before && Date.now() - started < mostMs) {
    await sleep(windowMs);
    const after = await processTimes(browser);
    if (!after || cpuMs(after) - cpuMs(before) < quietCpuMs) break;
    before = after;
  }
  return Date.now() - started;
}

export async function waitFor(what, probe, timeoutMs = 30000, intervalMs = 100) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const answer = await probe();
    if (answer) return answer;
    if (Date.now() > end) throw new Error(`${what} within ${timeoutMs / 1000} s`);
    await sleep(intervalMs);
  }
}

// ---------------------------------------------------------------------------------------
// Servers

// A file's name without the content's hash the site gives it (scripts/version-site.py).
export const plainName = name => name.replace(/\.[0-9a-f]{12}(\.[^./]+)$/, '$1');

// The site served by nginx with the shipped configuration (tests/web/browser/site_server.js).
// With `held` (a plain name: tobimeku.data for the site's tobimeku.<hash>.data), a proxy in
// front answers that file up to half of its bytes, and the rest only once release() is
// called: the loading screen stays up, its bar part full. served() lists every request
// nginx answered, as "<method> <path> <status> <body bytes>".
export async function serveSite(site, {held = null} = {}) {
  const {startServer} = testsRequire('./browser/site_server.js');
  const server = await startServer(site);
  const proxy = held ? await holdingProxy(Number(new URL(server.url).port), held) : null;
  return {
    url: proxy ? proxy.url : server.url,
    served: () => server.served,
    release: () => proxy && proxy.release(),
    async stop() {
      if (proxy) await proxy.stop();
      await server.stop();
    },
  };
}

// Starts `server` on a free loopback port: its address, and a stop that also ends the
// connections a browser keeps open, so that closing never waits on them.
async function listenOnLoopback(server) {
  const sockets = new Set();
  server.on('connection', socket => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    async stop() {
      const closed = new Promise(resolve => server.close(resolve));
      for (const socket of sockets) socket.destroy();
      await closed;
    },
  };
}

async function holdingProxy(targetPort, held) {
  let release = null;
  const released = new Promise(resolve => { release = resolve; });
  const server = http.createServer((request, response) => {
    const urlPath = new URL(request.url, 'http://127.0.0.1').pathname;
    const upstream = http.request(
        {host: '127.0.0.1', port: targetPort, method: request.method, path: request.url, headers: request.headers},
        answer => {
          if (plainName(urlPath) !== `/${held}`) {
            response.writeHead(answer.statusCode, answer.headers);
            answer.pipe(response);
            return;
          }
          const chunks = [];
          answer.on('data', chunk => chunks.push(chunk));
          answer.on('end', async () => {
            // Every request waits, the offline cache's as well as the page's own.
            const body = Buffer.concat(chunks);
            response.writeHead(answer.statusCode, answer.headers);
            response.write(body.subarray(0, body.length >> 1));
            await released;
            response.end(body.subarray(body.length >> 1));
          });
        });
    upstream.on('error', () => response.destroy());
    request.pipe(upstream);
  });
  const listening = await listenOnLoopback(server);
  return {
    url: listening.url,
    release: () => release(),
    async stop() {
      release();
      await listening.stop();
    },
  };
}

const mimeTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
};

// Serves the figures' own pages (name → HTML) and the files of `folder` on a free local
// port, uncompressed: the benchmark page and the yardstick at rest, which are no part of
// the site and carry scripts of their own that its security policy would refuse.
export async function servePages(folder, pages) {
  const base = fs.realpathSync(folder);
  const server = http.createServer((request, response) => {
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
    response.end(body);
  });
  return listenOnLoopback(server);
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

// Marks when the game's window is made: web_page.js makes its canvas then, and nothing of
// the page makes one before it.
function markWindowCreated() {
  const create = Document.prototype.createElement;
  let marked = false;
  Document.prototype.createElement = function(name, ...rest) {
    const element = create.call(this, name, ...rest);
    if (!marked && String(name).toLowerCase() === 'canvas') {
      marked = true;
      window.tobimekuWindowCreated = true;
      performance.mark('figures-window-created');
    }
    return element;
  };
}

// Marks when main waits on the browser's storage before its window: asks for the one-game
// lock (Web Locks) and is answered, and every answer of IndexedDB (a database opened or
// refused, a transaction ended), for web_storage.js reads the player's folder there.
function markStorageWaits() {
  const stamp = name => performance.mark(name);
  if (window.LockManager && LockManager.prototype.request) {
    const request = LockManager.prototype.request;
    LockManager.prototype.request = function(name, ...rest) {
      stamp('figures-lock-asked');
      const callback = rest[rest.length - 1];
      if (typeof callback === 'function') {
        rest[rest.length - 1] = function() {
          stamp('figures-lock-answered');
          return callback.apply(this, arguments);
        };
      }
      return request.call(this, name, ...rest);
    };
  }
  if (!window.IDBFactory) return;
  const open = IDBFactory.prototype.open;
  IDBFactory.prototype.open = function(...args) {
    stamp('figures-storage-asked');
    const request = open.apply(this, args);
    for (const type of ['success', 'error']) request.addEventListener(type, () => stamp('figures-storage-answered'));
    return request;
  };
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function(...args) {
    const made = transaction.apply(this, args);
    for (const type of ['complete', 'error', 'abort']) made.addEventListener(type, () => stamp('figures-storage-answered'));
    return made;
  };
}

// Notes, until the game's window is made, when the page's first Shift_JIS decoder was made
// and when it last decoded: the game's code page 932 table (base/shift_jis_codec_web.js)
// is read from such a decoder, one double-byte code at a time, at the first conversion.
function markCodePageTable() {
  const Real = window.TextDecoder;
  if (!Real) return;
  const seen = window.tobimekuCodePage = {made: null, last: null, calls: 0};
  window.TextDecoder = class extends Real {
    constructor(...args) {
      super(...args);
      this.watched = seen.made === null && this.encoding === 'shift_jis' && !window.tobimekuWindowCreated;
      if (this.watched) seen.made = performance.now();
    }
    decode(...args) {
      if (!this.watched || window.tobimekuWindowCreated) return super.decode(...args);
      seen.calls += 1;
      try {
        return super.decode(...args);
      } finally {
        seen.last = performance.now();
      }
    }
  };
}

// Samples the loading bar every intervalMs from the navigation's start until the game's
// window replaces the loading screen (or the page fails): its value and maximum, or that
// it shows no amount yet (an indeterminate bar, before the loader has set one).
function sampleLoadingBar(intervalMs) {
  const samples = window.tobimekuLoadingBar = [];
  const timer = setInterval(() => {
    const bar = document.getElementById('loading-progress');
    const screen = document.getElementById('loading');
    const shown = Boolean(bar && screen && !screen.hidden);
    samples.push({
      at: performance.now(), shown, determinate: Boolean(bar && bar.position >= 0),
      value: bar ? bar.value : 0, max: bar ? bar.max : 0,
    });
    if (bar && !shown) clearInterval(timer);
  }, intervalMs);
}

// Counts every callback the page's scheduler runs (timeouts, intervals, animation frames,
// messages), as the tests' at-rest check does: window.tobimekuScheduler.fired lists them.
export const countCallbacks = testsRequire('./browser/support.js').countScheduledCallbacks;

// ---------------------------------------------------------------------------------------
// The game's page

export class GamePage {
  constructor(page) {
    this.page = page;
    this.errors = [];
    page.on('pageerror', error => this.errors.push(`page error: ${error.message}`));
    page.on('console', message => {
      if (message.type() === 'error') this.errors.push(`console: ${message.text()}`);
    });
  }

  // The canvas watcher (watchCanvas) and the window's mark (markWindowCreated) installed
  // for the next document of the page; with {loadingBar: ms}, the bar's sampler too.
  async watchNextDocument({loadingBar = 0} = {}) {
    await this.page.evaluateOnNewDocument(watchCanvas, samplePoints, whitePoints.length);
    await this.page.evaluateOnNewDocument(markWindowCreated);
    await this.page.evaluateOnNewDocument(markStorageWaits);
    await this.page.evaluateOnNewDocument(markCodePageTable);
    if (loadingBar) await this.page.evaluateOnNewDocument(sampleLoadingBar, loadingBar);
  }

  static async open(browser, url, {waitUntil = 'load', loadingBar = 0, before = null} = {}) {
    const game = new GamePage(await browser.newPage());
    await game.watchNextDocument({loadingBar});
    if (before) await before(game.page);
    await game.page.goto(url, {waitUntil, timeout: 60000});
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
    return {firstWhite: watch.firstWhite, title: watch.changes[watch.changes.length - 1].at};
  }

  // On the page's clock: the marks (the loader's, the first frame's, the figures' own: the
  // times of each name in order), the navigation and every resource the page loaded, with
  // what it cost on the wire (Resource Timing), and the loading bar's samples if taken.
  timeline() {
    return this.page.evaluate(() => {
      const marks = {};
      for (const mark of performance.getEntriesByType('mark')) {
        (marks[mark.name] = marks[mark.name] || []).push(mark.startTime);
      }
      const entry = e => ({
        name: new URL(e.name).pathname, initiator: e.initiatorType || 'navigation', start: e.startTime,
        end: e.responseEnd, transfer: e.transferSize, encoded: e.encodedBodySize, decoded: e.decodedBodySize,
      });
      return {
        marks,
        entries: [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
            .map(entry),
        loadingBar: window.tobimekuLoadingBar || null,
        codePage: window.tobimekuCodePage || null,
      };
    });
  }

  // What the page says besides the game: its loading, failure or ended screen, and its
  // errors.
  async says() {
    const text = await this.page.evaluate(() =>
      (document.querySelector('section.ended, #failure:not([hidden]), #loading:not([hidden])') || {})
          .textContent || '');
    const parts = [];
    if (text.trim()) parts.push(`the page says "${text.trim().replace(/\s+/g, ' ')}"`);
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
