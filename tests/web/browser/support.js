'use strict';
// What the browser tests share: the site served by nginx as a host serves it, one of the
// three engines (engines.js: Chromium, Firefox, WebKit) started with a fresh profile, the
// game's page driven with real mouse and keyboard input, its canvas read back, the frames
// the headless backend draws for the same scenes (tobimeku_scene_frames), screenshots of
// every stage, and a test's run with its clean-up and a message saying what it saw.
//
// A test is run as   node <test file> <site folder> <build folder> [--engine=NAME]
// Screenshots go to $TOBIMEKU_SHOTS/<test>.<engine>/ when set, else to a temporary folder
// that is kept only when the test fails.
//   node support.js --check-packages [--engine=NAME]   says whether the driver and the
//   browser are there.

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const engines = require('./engines');

// The player's folder in the page, as platform/web/web_storage.h names it.
const playerFolder = '/home/web_user/tobimeku';

// The title's buttons and the ranking view's "ＯＫ" in game pixels (scenes/title_scene.cpp,
// scenes/ranking_panel.cpp); the same points as tests/web/scene_frames.cpp clicks.
const titleButtons = {
  start: [320, 175],
  ranking: [320, 275],
  end: [320, 375],
  rankingOk: [320, 410]
};

// The "ＯＫ" under the ranking panel of a ranked result (panel at 100, 100: the button's
// text starts at 370, 458).
const resultOk = [382, 470];

// A phone's screen, for page.setViewport or test.launch: 390 × 844 CSS pixels at three device
// pixels each, with a touch screen, held upright or turned; and the narrowest screen the
// page serves, 320 CSS pixels wide.
const phone = {
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true
};
const phoneViewports = {
  portrait: {...phone, width: 390, height: 844},
  landscape: {...phone, width: 844, height: 390, isLandscape: true},
  narrow: {...phone, width: 320, height: 568, deviceScaleFactor: 2},
};

// Slot 0 to 27 of the table, row by row (scenes/table_layout.cpp): its drawn rectangle and
// the point a player clicks, its middle.
function slotRect(slot) {
  const tops = [24, 150, 276, 402];
  return {x: 18 + 95 * (slot % 7), y: tops[Math.floor(slot / 7)], width: 77, height: 102};
}
function slotCentre(slot) {
  const r = slotRect(slot);
  return [r.x + Math.floor(r.width / 2), r.y + Math.floor(r.height / 2)];
}

// The game clock on the table, which counts real seconds in the page and virtual ones in
// the headless frames: SecondsCounter draws it from 697, 547 (scenes/table_play.cpp,
// StartClock), centred in a box 69 wide, in the 26-pixel face, so every digit it draws lies
// in this rectangle; the strip it restores around them comes from the background and
// matches either way. Comparisons of the table leave exactly this rectangle out.
const clockRect = {
  x: 697,
  y: 547,
  width: 69,
  height: 26
};

function sleep(ms) {
  return new Promise(resolve => setTimeout(resolve, ms));
}

class TestFailure extends Error {}

function check(condition, message) {
  if (!condition) throw new TestFailure(message);
}

// ---------------------------------------------------------------------------------------
// The driver and the browser

function missingPackages(engine) {
  const missing = engine.missing();
  if (missing) return missing;
  if (!fs.existsSync(nginx)) return `there is no ${nginx}: run scripts/install-deps.sh web`;
  return null;
}

// ---------------------------------------------------------------------------------------
// The site's server: nginx with the shipped configuration, optionally behind a proxy that
// fails requests on the test's word (site_server.js, fault_proxy.js).

const {startServer, nginx} = require('./site_server');

// ---------------------------------------------------------------------------------------
// Pictures: canvas read-backs and the headless frames, both as RGB, top row first.

function readPpm(file) {
  const bytes = fs.readFileSync(file);
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(bytes.subarray(0, 64).toString('latin1'));
  if (!header) throw new TestFailure(`${file} is no binary PPM`);
  const width = Number(header[1]);
  const height = Number(header[2]);
  const rgb = bytes.subarray(header[0].length);
  if (rgb.length !== width * height * 3) throw new TestFailure(`${file} is cut short`);
  return {width, height, rgb};
}

const crcTable = (() => {
  const table = new Int32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c;
  }
  return table;
})();

function crc32(buffer) {
  let c = -1;
  for (let i = 0; i < buffer.length; ++i) c = crcTable[(c ^ buffer[i]) & 0xFF] ^ (c >>> 8);
  return (c ^ -1) >>> 0;
}

function pngChunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const typed = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(typed));
  return Buffer.concat([length, typed, crc]);
}

function writePng(file, picture) {
  const {width, height, rgb} = picture;
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bits per channel
  header[9] = 2;  // RGB
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y) {
    rgb.copy(rows, y * (width * 3 + 1) + 1, y * width * 3, (y + 1) * width * 3);
  }
  fs.writeFileSync(file, Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]),
    pngChunk('IHDR', header),
    pngChunk('IDAT', zlib.deflateSync(rows)),
    pngChunk('IEND', Buffer.alloc(0)),
  ]));
}

function inRects(x, y, rects) {
  return rects.some(r => x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height);
}

// How two pictures differ outside `masks`: the count of differing pixels and the first
// one, row by row. A difference in size counts every pixel.
function comparePictures(actual, expected, masks = []) {
  if (actual.width !== expected.width || actual.height !== expected.height) {
    return {
      count: Math.max(actual.width * actual.height, expected.width * expected.height),
      sizes: `${actual.width}×${actual.height} against ${expected.width}×${expected.height}`
    };
  }
  let count = 0;
  let first = null;
  for (let y = 0, i = 0; y < actual.height; ++y) {
    for (let x = 0; x < actual.width; ++x, i += 3) {
      if (actual.rgb[i] === expected.rgb[i] && actual.rgb[i + 1] === expected.rgb[i + 1] &&
          actual.rgb[i + 2] === expected.rgb[i + 2])
        continue;
      if (masks.length && inRects(x, y, masks)) continue;
      if (!first) {
        first = {
          x,
          y,
          actual: [...actual.rgb.subarray(i, i + 3)],
          expected: [...expected.rgb.subarray(i, i + 3)]
        };
      }
      ++count;
    }
  }
  return {count, first};
}

function describeDifference(difference) {
  if (difference.sizes) return `the sizes differ: ${difference.sizes}`;
  if (!difference.first) return 'no pixel differs';
  const f = difference.first;
  return `${difference.count} pixels differ, the first at (${f.x}, ${f.y}): ` +
      `rgb(${f.actual}) where rgb(${f.expected}) was expected`;
}

// The differing pixels in red over a dimmed copy of the expected picture.
function differencePicture(actual, expected, masks) {
  const rgb = Buffer.alloc(expected.rgb.length);
  for (let y = 0, i = 0; y < expected.height; ++y) {
    for (let x = 0; x < expected.width; ++x, i += 3) {
      const same = actual.rgb[i] === expected.rgb[i] && actual.rgb[i + 1] === expected.rgb[i + 1] &&
          actual.rgb[i + 2] === expected.rgb[i + 2];
      if (same || inRects(x, y, masks)) {
        const grey = (expected.rgb[i] + expected.rgb[i + 1] + expected.rgb[i + 2]) / 12;
        rgb.fill(Math.round(grey), i, i + 3);
      } else {
        rgb[i] = 255;
      }
    }
  }
  return {width: expected.width, height: expected.height, rgb};
}

// ---------------------------------------------------------------------------------------
// The tools built with the game: the deal of a second and the headless frames.

function runNodeTool(buildFolder, tool, args) {
  const program = path.join(buildFolder, `${tool}.js`);
  if (!fs.existsSync(program)) {
    throw new TestFailure(
        `${program} is missing: build the web build's tests (scripts/build-web.sh)`);
  }
  // This emscripten's runtime takes node's built-in fetch for a browser's: it is switched off.
  const run = childProcess.spawnSync(
      process.execPath, ['--no-experimental-fetch', program, ...args],
      {encoding: 'utf8', maxBuffer: 1 << 24});
  if (run.status !== 0) {
    throw new TestFailure(
        `${tool} ${args.join(' ')} ended with ${run.status ?? run.signal}: ` +
        `${(run.stderr || '').trim()}`);
  }
  return run.stdout;
}

// The pairs the table of a calendar second deals: pairs of slots, lowest pair key first.
function dealPairs(buildFolder, second) {
  const pairs = runNodeTool(buildFolder, 'tobimeku_deal_pairs', [String(second)])
                    .trim()
                    .split('\n')
                    .map(line => line.trim().split(/\s+/).map(Number));
  check(
      pairs.length === 14 && pairs.every(p => p.length === 2),
      `tobimeku_deal_pairs ${second} printed ${pairs.length} lines, not 14 pairs`);
  return pairs;
}

// What tests/web/scene_frames.cpp draws for a second (and a record file): the frames by
// name and the ranking it loaded.
function sceneFrames(test, second, recordFile) {
  const folder = test.tempFolder('frames');
  const output = runNodeTool(
      test.buildFolder, 'tobimeku_scene_frames',
      [folder, String(second), ...(recordFile ? [recordFile] : [])]);
  const frames = {};
  for (const name of ['title', 'ranking', 'table', 'table-pair']) {
    frames[name] = readPpm(path.join(folder, `${name}.ppm`));
  }
  frames.ranking.entries = output.trim().split('\n').map(line => {
    const [rank, name, points, seconds, accuracy] = line.split('\t');
    return {
      rank: Number(rank),
      name,
      points: Number(points),
      seconds: Number(seconds),
      accuracy: Number(accuracy)
    };
  });
  return frames;
}

// ---------------------------------------------------------------------------------------
// Scripts that run in the page before its own.

// The page's calendar stops at one second: Date.now() and new Date() give it, so the game
// (time() is Date.now() / 1000 in the page) deals that second's table. Timers and
// performance.now() keep running.
function freezeCalendar(milliseconds) {
  const RealDate = Date;
  window.Date = new Proxy(RealDate, {
    construct(target, args, newTarget) {
      return Reflect.construct(target, args.length ? args : [milliseconds], newTarget);
    },
    apply() {
      return new RealDate(milliseconds).toString();
    },
    get(target, key, receiver) {
      if (key === 'now') return () => milliseconds;
      return Reflect.get(target, key, receiver);
    },
  });
}

// Tells the test of every breach of the page's Content-Security-Policy.
function reportPolicyViolations() {
  document.addEventListener('securitypolicyviolation', event => {
    window.tobimekuPolicyViolation(`${event.effectiveDirective} refused ${
        event.blockedURI || 'an inline source'} (${event.sourceFile || 'the page'}:${event.lineNumber})`);
  });
}

// Counts every callback the page's scheduler runs: timeouts, intervals, animation frames
// and messages through MessageChannel ports or to the window, each noted with where it was
// scheduled. window.tobimekuScheduler.fired lists them; reset() forgets them.
function countScheduledCallbacks() {
  const fired = [];
  const note = (kind, where) => fired.push({kind, where, at: Math.round(performance.now())});
  const origin = () =>
      (new Error().stack || '').split('\n').slice(3, 6).map(s => s.trim()).join(' < ');
  const wrapTimer = (name) => {
    const real = window[name];
    window[name] = function(callback, delay, ...rest) {
      if (typeof callback !== 'function') return real.call(window, callback, delay, ...rest);
      const where = `${delay | 0} ms from ${origin()}`;
      return real.call(window, function() {
        note(name, where);
        return callback.apply(this, arguments);
      }, delay, ...rest);
    };
  };
  wrapTimer('setTimeout');
  wrapTimer('setInterval');
  const realFrame = window.requestAnimationFrame;
  window.requestAnimationFrame = function(callback) {
    const where = origin();
    return realFrame.call(window, function(time) {
      note('requestAnimationFrame', where);
      return callback(time);
    });
  };
  // Message listeners, however they are added: a counting wrapper per listener.
  const wrapped = new WeakMap();
  const counting = (kind, listener) => {
    if (typeof listener !== 'function') return listener;
    if (!wrapped.has(listener)) {
      wrapped.set(listener, function(event) {
        note(kind, 'message listener');
        return listener.call(this, event);
      });
    }
    return wrapped.get(listener);
  };
  for (const [target, kind] of [
           [MessagePort.prototype, 'MessageChannel'], [window, 'window message']]) {
    const add = target.addEventListener;
    const remove = target.removeEventListener;
    target.addEventListener = function(type, listener, options) {
      return add.call(
          this, type, type === 'message' ? counting(kind, listener) : listener, options);
    };
    target.removeEventListener = function(type, listener, options) {
      return remove.call(
          this, type, type === 'message' ? counting(kind, listener) : listener, options);
    };
  }
  const onmessage = Object.getOwnPropertyDescriptor(MessagePort.prototype, 'onmessage');
  Object.defineProperty(MessagePort.prototype, 'onmessage', {
    configurable: true,
    get() {
      return onmessage.get.call(this);
    },
    set(listener) {
      onmessage.set.call(this, counting('MessageChannel', listener));
    },
  });
  window.tobimekuScheduler = {
    fired,
    reset() {
      fired.length = 0;
    }
  };
}

// The browser's storage of the player's folder, as platform/web/web_storage.js keeps it:
// an IndexedDB database named after the site's path, one entry a file, keyed by its name,
// holding its bytes. Run in the page: `read` answers the file's bytes in base64 or null;
// `write` stores {name: base64} and answers null, or what went wrong.
async function accessStorage(action, argument) {
  const database = await new Promise((resolve, reject) => {
    const request = indexedDB.open('tobimeku ' + new URL('.', location.href).pathname, 1);
    request.onupgradeneeded = () => request.result.createObjectStore('files');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => resolve(request.result);
  });
  try {
    if (action === 'read') {
      const entry = await new Promise((resolve, reject) => {
        const get = database.transaction('files', 'readonly').objectStore('files').get(argument);
        get.onerror = () => reject(get.error);
        get.onsuccess = () => resolve(get.result);
      });
      if (!entry || !(entry.contents instanceof Uint8Array)) return null;
      let text = '';
      for (let i = 0; i < entry.contents.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, entry.contents.subarray(i, i + 0x8000));
      }
      return btoa(text);
    }
    await new Promise((resolve, reject) => {
      const transaction = database.transaction('files', 'readwrite');
      for (const [name, base64] of Object.entries(argument)) {
        const contents = Uint8Array.from(atob(base64), c => c.charCodeAt(0));
        transaction.objectStore('files').put({contents, time: Date.now()}, name);
      }
      transaction.oncomplete = resolve;
      transaction.onabort = () => reject(transaction.error);
    });
    return null;
  } catch (error) {
    if (action === 'read') throw error;
    return String(error);
  } finally {
    database.close();
  }
}

// ---------------------------------------------------------------------------------------
// The game's page

class GamePage {
  constructor(test, page, label) {
    this.test = test;
    this.page = page;
    this.label = label;
    this.log = [];
    const keep = line => {
      this.log.push(line);
      if (this.log.length > 40) this.log.shift();
    };
    page.on('console', message => {
      // Chromium's advice on the tests' own canvas read-backs is no news of the page's.
      if (!message.text().includes('willReadFrequently'))
        keep(`console.${message.type()}: ${message.text()}`);
    });
    page.on('pageerror', error => keep(`page error: ${error.message}`));
    page.on(
        'requestfailed',
        request => keep(`request failed: ${request.url()} (${request.failure()?.errorText})`));
  }

  async open(url) {
    await this.page.goto(url, {waitUntil: 'load'});
  }

  async reload() {
    await this.page.reload({waitUntil: 'load'});
  }

  async shot(stage) {
    return this.test.shot(this.page, `${this.label}-${stage}`);
  }

  // Clicks `selector`, which loads the page anew, and waits until the new page has loaded.
  // (The document is marked and polled: not every engine's driver follows a navigation out
  // of a page whose own load never ended.)
  async clickToReload(selector) {
    await this.page.evaluate(() => {
      window.tobimekuLeftPage = true;
    });
    await this.page.click(selector);
    await this.waitFor(`${selector} did not load the page anew`, async () => {
      const state = await this.page.evaluate(() => !window.tobimekuLeftPage && document.readyState)
                        .catch(() => null);
      return {done: state === 'complete', seen: state ? `the new page ${state}` : 'the old page'};
    });
  }

  canvasSize() {
    return this.page.evaluate(() => {
      const canvas = document.querySelector('.client canvas.picture');
      return canvas ? [canvas.width, canvas.height] : null;
    });
  }

  // The canvas as RGB, top row first; null while there is none.
  async picture() {
    const read = await this.page.evaluate(() => {
      const canvas = document.querySelector('.client canvas.picture');
      if (!canvas || !canvas.width) return null;
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let text = '';
      for (let i = 0; i < data.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      }
      return {width: canvas.width, height: canvas.height, rgba: btoa(text)};
    });
    if (!read) return null;
    const rgba = Buffer.from(read.rgba, 'base64');
    const rgb = Buffer.alloc(read.width * read.height * 3);
    for (let i = 0, o = 0; i < rgba.length; i += 4, o += 3) {
      rgb[o] = rgba[i];
      rgb[o + 1] = rgba[i + 1];
      rgb[o + 2] = rgba[i + 2];
    }
    return {width: read.width, height: read.height, rgb};
  }

  // A short digest of the canvas (or of one rectangle of it) without the masked rectangles.
  digest(area = null, masks = []) {
    return this.page.evaluate((area, masks) => {
      const canvas = document.querySelector('.client canvas.picture');
      if (!canvas || !canvas.width) return 'no canvas';
      const r = area || {x: 0, y: 0, width: canvas.width, height: canvas.height};
      const data = canvas.getContext('2d').getImageData(r.x, r.y, r.width, r.height).data;
      const pixels = new Uint32Array(data.buffer);
      let hash = 0x811C9DC5;
      for (let y = 0, i = 0; y < r.height; ++y) {
        for (let x = 0; x < r.width; ++x, ++i) {
          const gx = r.x + x, gy = r.y + y;
          if (masks.some(m => gx >= m.x && gx < m.x + m.width && gy >= m.y && gy < m.y + m.height))
            continue;
          hash = Math.imul(hash ^ pixels[i], 0x01000193);
        }
      }
      return `${canvas.width}×${canvas.height} ${(hash >>> 0).toString(16)}`;
    }, area, masks);
  }

  // A point of the game's picture in the page's CSS pixels: its middle, from the canvas's
  // box on the page and its size in game pixels (the page scales it to fit the screen).
  async pagePoint(x, y) {
    const canvas = await this.page.$('.client canvas.picture');
    check(canvas, `${this.label}: there is no game canvas to click`);
    const box = await canvas.boundingBox();
    const [width, height] = await this.canvasSize();
    check(box && box.width > 0, `${this.label}: the game canvas is not shown`);
    return [box.x + (x + 0.5) * box.width / width, box.y + (y + 0.5) * box.height / height];
  }

  // A real click (pointer moved there, pressed, released) at game pixel (x, y).
  async click(x, y) {
    const [px, py] = await this.pagePoint(x, y);
    await this.page.mouse.click(px, py);
  }

  // A finger's tap at game pixel (x, y), on a page with a touch screen (phoneViewports).
  async tap(x, y) {
    const [px, py] = await this.pagePoint(x, y);
    await this.page.touchscreen.tap(px, py);
  }

  // Runs `act` (a tap or click) and waits until card `slot` of the table shows otherwise:
  // it turned. `what` names the act where it fails.
  async expectCardTurns(slot, act, what) {
    const before = await this.digest(slotRect(slot));
    await act();
    await this.waitFor(`${what} did not turn card ${slot}`, async () => {
      const now = await this.digest(slotRect(slot));
      return {done: now !== before, seen: 'the card as it was'};
    }, 10000, 50);
  }

  // Polls `probe` until it answers {done: true}; fails with what it last saw.
  async waitFor(what, probe, timeoutMs = 30000, intervalMs = 100) {
    const end = Date.now() + timeoutMs;
    let seen = 'nothing';
    for (;;) {
      const answer = await probe();
      if (answer.done) return answer;
      seen = answer.seen;
      if (Date.now() > end) {
        throw new TestFailure(
            `${this.label}: ${what} within ${timeoutMs / 1000} s; last saw ${seen}`);
      }
      await sleep(intervalMs);
    }
  }

  async waitForSize(width, height, timeoutMs = 30000) {
    await this.waitFor(`no ${width}×${height} picture`, async () => {
      const size = await this.canvasSize();
      return {
        done: size && size[0] === width && size[1] === height,
        seen: size ? `a ${size[0]}×${size[1]} canvas` : 'no canvas'
      };
    }, timeoutMs);
  }

  // Waits until the canvas (masks aside) has not changed for quietMs: every transition,
  // message and look the last input started has run its course.
  async waitForStill(masks = [], quietMs = 1200, timeoutMs = 30000) {
    let last = null;
    let since = Date.now();
    await this.waitFor('the picture never came to rest', async () => {
      const now = await this.digest(null, masks);
      if (now !== last) {
        last = now;
        since = Date.now();
      }
      return {done: now !== 'no canvas' && Date.now() - since >= quietMs, seen: `canvas ${now}`};
    }, timeoutMs, 150);
  }

  // Waits for the title: its picture, with no more than a button's look differing from the
  // headless title (the pointer may rest over a button: 300 × 72 pixels, 7 % of the
  // picture), and at rest.
  async waitForTitle(title, timeoutMs = 60000) {
    const share = 0.1;
    await this.waitFor('the title did not appear', async () => {
      const picture = await this.picture();
      if (!picture) {
        const screen = await this.page.evaluate(
            () => (document.querySelector('section.ended, #failure:not([hidden]), #loading:not([hidden])') ||
                   {}).textContent ||
                '');
        return {
          done: false,
          seen: screen.trim() ? `the page saying "${screen.trim()}"` : 'no canvas'
        };
      }
      const difference = comparePictures(picture, title);
      const limit = title.width * title.height * share;
      return {
        done: difference.count <= limit,
        seen: difference.sizes ? `a ${picture.width}×${picture.height} picture` :
                                 `${difference.count} pixels unlike the title`
      };
    }, timeoutMs, 250);
    await this.waitForStill();
  }

  // The open message box, or null: caption, text and its buttons' labels.
  box() {
    return this.page.evaluate(() => {
      const box = document.querySelector('.backdrop .box');
      if (!box) return null;
      return {
        caption: box.querySelector('.box-caption').textContent,
        text: box.querySelector('.box-text').textContent,
        buttons: Array.from(box.querySelectorAll('.box-buttons button'), b => b.textContent),
        focused: document.activeElement && document.activeElement.textContent,
      };
    });
  }

  async waitForBox(caption, text, timeoutMs = 15000) {
    const found = await this.waitFor(`no box "${caption}" saying "${text}"`, async () => {
      const box = await this.box();
      return {
        done: box && box.caption === caption && box.text === text,
        box,
        seen: box ? `a box "${box.caption}" saying "${box.text}"` : 'no box'
      };
    }, timeoutMs);
    return found.box;
  }

  async waitForNoBox(timeoutMs = 10000) {
    await this.waitFor('the box stayed open', async () => {
      const box = await this.box();
      return {done: !box, seen: box ? `the box "${box.caption}" still open` : ''};
    }, timeoutMs);
  }

  // Answers the open box with a real click (or with `how` 'tap', a tap) on its button of
  // this label.
  async clickBoxButton(label, how = 'click') {
    const buttons = await this.page.$$('.backdrop .box .box-buttons button');
    for (const button of buttons) {
      if (await button.evaluate(b => b.textContent) === label) {
        await button[how]();
        return;
      }
    }
    throw new TestFailure(`${this.label}: the box has no button "${label}"`);
  }

  // Opens a menu of the menu bar and chooses an item, both with real clicks (or with `how`
  // 'tap', taps).
  async chooseMenu(menuLabel, itemLabel, how = 'click') {
    const tops = await this.page.$$('.menubar .menu-top > button');
    let opened = false;
    for (const top of tops) {
      if (await top.evaluate(b => b.textContent) === menuLabel) {
        await top[how]();
        opened = true;
        break;
      }
    }
    check(opened, `${this.label}: the menu bar has no "${menuLabel}"`);
    const items = await this.page.$$('.menubar .menu:not([hidden]) button');
    for (const item of items) {
      if (await item.evaluate(b => b.textContent) === itemLabel) {
        check(
            await item.evaluate(b => b.getAttribute('aria-disabled') !== 'true'),
            `${this.label}: "${itemLabel}" is disabled`);
        await item[how]();
        return;
      }
    }
    throw new TestFailure(`${this.label}: the open menu "${menuLabel}" has no "${itemLabel}"`);
  }

  // The screen after the game, or null while there is none.
  endedText() {
    return this.page.evaluate(() => {
      const ended = document.querySelector('section.ended');
      return ended ? ended.querySelector('p').textContent : null;
    });
  }

  // A file of the player's folder as the page's file system has it, or null.
  async playerFile(name) {
    const text = await this.page.evaluate((file) => {
      try {
        const bytes = Module.FS.readFile(file);
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) {
          text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        }
        return btoa(text);
      } catch (error) {
        return null;
      }
    }, `${playerFolder}/${name}`);
    return text === null ? null : Buffer.from(text, 'base64');
  }

  playerFolderNames() {
    return this.page.evaluate(folder => {
      try {
        return Module.FS.readdir(folder).filter(n => n !== '.' && n !== '..').sort();
      } catch (error) {
        return null;
      }
    }, playerFolder);
  }

  // A file of the player's folder as the browser's storage holds it, or null.
  async storedFile(name) {
    const stored = await this.page.evaluate(accessStorage, 'read', name);
    return stored === null ? null : Buffer.from(stored, 'base64');
  }

  // Puts files into the browser's storage of the player's folder ({name: bytes}), as a
  // page of the game would have stored them; the running game does not see them until the
  // page is loaded again.
  async storeFiles(files) {
    const encoded = Object.fromEntries(
        Object.entries(files).map(([name, bytes]) => [name, Buffer.from(bytes).toString('base64')]));
    const error = await this.page.evaluate(accessStorage, 'write', encoded);
    check(error === null, `${this.label}: the files could not be stored: ${error}`);
  }

  // Waits until the browser's storage holds the file as the page's file system has it.
  async waitUntilStored(name, timeoutMs = 15000) {
    await this.waitFor(`${name} was not stored in the browser`, async () => {
      const inPage = await this.playerFile(name);
      const stored = await this.storedFile(name);
      return {
        done: inPage !== null && stored !== null && inPage.equals(stored),
        seen: `${inPage ? inPage.length + ' bytes' : 'no file'} in the page, ` +
            `${stored ? stored.length + ' bytes' : 'nothing'} stored`
      };
    }, timeoutMs, 200);
  }
}

// ---------------------------------------------------------------------------------------
// A test's run

class BrowserTest {
  constructor(name, siteFolder, buildFolder, engine) {
    this.name = name;
    this.engine = engine;
    this.siteFolder = siteFolder;
    this.buildFolder = buildFolder;
    this.browsers = [];
    this.servers = [];
    this.temporaries = [];
    this.pages = [];
    this.violations = [];  // breaches of a page's Content-Security-Policy, which fail the test
    this.shotCount = 0;
    const chosen = process.env.TOBIMEKU_SHOTS;
    this.shotsKept = Boolean(chosen);
    const run = `${name}.${engine.name}`;
    this.shots = chosen ? path.join(path.resolve(chosen), run) :
                          fs.mkdtempSync(path.join(os.tmpdir(), `tobimeku-shots-${run}-`));
    // A chosen folder shows this run alone, without an earlier run's pictures.
    if (chosen) fs.rmSync(this.shots, {recursive: true, force: true});
    fs.mkdirSync(this.shots, {recursive: true});
  }

  tempFolder(purpose) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), `tobimeku-${this.name}-${purpose}-`));
    this.temporaries.push(folder);
    return folder;
  }

  // The site (or another folder) served by nginx; with {faults: true} behind the fault
  // proxy. An engine whose driver runs no script before the page's own has the proxy's
  // test channel in front of every server (test_channel.js).
  async serve({folder = this.siteFolder, faults = false} = {}) {
    const server = await startServer(folder, {faults, channel: this.engine.name === 'webkit'});
    this.servers.push(server);
    return server;
  }

  // The test's engine with a profile of its own that goes with the test; its pages
  // 1024 × 768 at `deviceScaleFactor`, or as `viewport` says (phoneViewports).
  async launch({deviceScaleFactor = 1, viewport = null} = {}) {
    const defaultViewport = viewport || {width: 1024, height: 768, deviceScaleFactor};
    const profile = this.tempFolder('profile');
    let browser;
    if (this.engine.name === 'webkit') {
      const {launchWebKit} = require('./webkit_page');
      browser = await launchWebKit({
        driver: this.engine.driver(),
        defaultViewport,
        channelsFor: () => this.servers.filter(s => s.channel)
                               .map(s => ({origin: new URL(s.url).origin, channel: s.channel})),
      });
    } else {
      const firefox = this.engine.name === 'firefox';
      browser = await this.engine.driver().launch({
        browser: firefox ? 'firefox' : 'chrome',
        executablePath: this.engine.program,
        headless: true,
        userDataDir: profile,
        args: firefox ? [] : [
          '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
          '--disable-background-networking', '--disable-component-update', '--disable-sync'
        ],
        // A fresh Firefox profile would otherwise ask the network for its updates and
        // add-ons.
        extraPrefsFirefox: firefox ? {
          'app.update.enabled': false,
          'browser.shell.checkDefaultBrowser': false,
          'extensions.update.enabled': false,
          'network.captive-portal-service.enabled': false,
        } : undefined,
        defaultViewport,
        protocolTimeout: 60000,
      });
    }
    this.browsers.push(browser);
    return browser;
  }

  // A new tab of `context` (a browser or one of its contexts) with the scripts given run
  // before the page's own: {second} freezes its calendar, {countScheduler} counts its
  // scheduled callbacks, {before} are a test's own.
  async newGamePage(context, label, {second = null, countScheduler = false, before = []} = {}) {
    const page = await context.newPage();
    if (second !== null) await page.evaluateOnNewDocument(freezeCalendar, second * 1000);
    if (countScheduler) await page.evaluateOnNewDocument(countScheduledCallbacks);
    for (const script of before) await page.evaluateOnNewDocument(script);
    const game = new GamePage(this, page, label);
    this.pages.push(game);
    await page.exposeFunction(
        'tobimekuPolicyViolation', text => this.violations.push(`${label}: ${text}`));
    await page.evaluateOnNewDocument(reportPolicyViolations);
    return game;
  }

  async shot(page, stage) {
    const file = path.join(this.shots, `${String(++this.shotCount).padStart(2, '0')}-${stage}.png`);
    await page.screenshot({path: file});
    return file;
  }

  // Both pictures (and where they differ) as PNG beside the screenshots, for a mismatch.
  keepPictures(stage, actual, expected, masks = []) {
    const base = path.join(this.shots, stage);
    writePng(`${base}-browser.png`, actual);
    writePng(`${base}-headless.png`, expected);
    if (actual.width === expected.width && actual.height === expected.height) {
      writePng(`${base}-difference.png`, differencePicture(actual, expected, masks));
    }
    this.shotsKept = true;
    return `${base}-browser.png and ${base}-headless.png`;
  }

  // The canvas must equal the headless frame outside `masks`, pixel for pixel.
  // A page slowed down by a busy machine may still be on its way there after a pause
  // that looked like rest: it has a few seconds more, then the last picture counts.
  async expectFrame(game, stage, expected, masks = [], graceMs = 5000) {
    const end = Date.now() + graceMs;
    let actual;
    let difference;
    for (;;) {
      actual = await game.picture();
      check(actual, `${stage}: there is no canvas to compare`);
      difference = comparePictures(actual, expected, masks);
      if (difference.count === 0) return;
      if (Date.now() > end) break;
      await sleep(500);
    }
    const kept = this.keepPictures(stage, actual, expected, masks);
    throw new TestFailure(
        `${stage}: the canvas differs from the headless frame: ` +
        `${describeDifference(difference)} (pictures: ${kept})`);
  }

  async failureReport() {
    const lines = [];
    for (const game of this.pages) {
      if (game.page.isClosed()) continue;
      try {
        // A tab in the background is not painted: it comes to the front for its picture.
        await game.page.bringToFront();
        const file = await Promise.race([
          this.shot(game.page, `${game.label}-at-failure`),
          sleep(10000).then(() => {
            throw new Error('no picture within 10 s');
          }),
        ]);
        lines.push(`screenshot of ${game.label} at the failure: ${file}`);
      } catch (error) {
        lines.push(`no screenshot of ${game.label}: ${error.message}`);
      }
      if (game.log.length) {
        lines.push(`${game.label} said:`, ...game.log.map(line => `  ${line}`));
      }
    }
    return lines;
  }

  async cleanUp() {
    for (const browser of this.browsers) {
      try {
        await browser.close();
      } catch (error) {
        const process = browser.process();
        if (process && process.exitCode === null) process.kill('SIGKILL');
      }
    }
    for (const server of this.servers) await server.stop();
    for (const folder of this.temporaries) fs.rmSync(folder, {recursive: true, force: true});
  }
}

// Runs a test file's body: `body(test)` with a BrowserTest, within limitSeconds. Prints
// "PASS: <name>" or "FAIL: <name>: <what it saw>" and exits with 0 or 1.
function runBrowserTest(name, body, {limitSeconds = 240} = {}) {
  const [siteFolder, buildFolder] = process.argv.slice(2).filter(a => !a.startsWith('--'));
  if (!siteFolder || !buildFolder) {
    console.error(`usage: node ${
        path.basename(process.argv[1])} <site folder> <build folder> [--engine=NAME]`);
    process.exit(2);
  }
  const engine = engines.engine(engines.chosenEngine());
  const run = `${name} (${engine.name})`;
  (async () => {
    const missing = missingPackages(engine);
    if (missing) {
      console.error(`FAIL: ${run}: ${missing}`);
      process.exit(1);
    }
    if (!fs.existsSync(path.join(siteFolder, 'index.html'))) {
      console.error(`FAIL: ${run}: ${
          siteFolder} holds no site (index.html): build it with scripts/build-web.sh`);
      process.exit(1);
    }
    const test = new BrowserTest(name, path.resolve(siteFolder), path.resolve(buildFolder), engine);
    let failure = null;
    let timer = null;
    const limit = new Promise((resolve, reject) => {
      timer = setTimeout(
          () => reject(new TestFailure(`no result within ${limitSeconds} s`)), limitSeconds * 1000);
    });
    try {
      await Promise.race([body(test), limit]);
    } catch (error) {
      failure = error;
    }
    if (!failure && test.violations.length) {
      failure = new TestFailure(`the page's Content-Security-Policy refused: ${test.violations.join('; ')}`);
    }
    clearTimeout(timer);
    let report = [];
    if (failure) {
      report = await Promise.race(
          [test.failureReport(), sleep(20000).then(() => ['(no report within 20 s)'])]);
    }
    await Promise.race([test.cleanUp(), sleep(30000)]);
    if (failure) {
      const message = failure instanceof TestFailure ? failure.message : failure.stack;
      console.error(`FAIL: ${run}: ${message}`);
      for (const line of report) console.error(line);
      console.error(`screenshots: ${test.shots}`);
      process.exit(1);
    }
    if (test.shotsKept) {
      console.log(`screenshots: ${test.shots}`);
    } else {
      fs.rmSync(test.shots, {recursive: true, force: true});
    }
    console.log(`PASS: ${run}`);
    process.exit(0);
  })();
}

module.exports = {
  TestFailure,
  check,
  sleep,
  runBrowserTest,
  dealPairs,
  sceneFrames,
  comparePictures,
  describeDifference,
  titleButtons,
  resultOk,
  phoneViewports,
  slotRect,
  slotCentre,
  clockRect,
  playerFolder,
  countScheduledCallbacks,
};

if (require.main === module && process.argv[2] === '--check-packages') {
  const engine = engines.engine(engines.chosenEngine());
  const missing = missingPackages(engine);
  if (missing) {
    console.error(`FAIL: ${missing}`);
    process.exit(1);
  }
  console.log(`${engines.driverVersion(engine.name)}, ${engine.program} and ${nginx} are there`);
}
