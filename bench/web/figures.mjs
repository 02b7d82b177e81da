// The browser's figures for bench/web_figures.sh, measured in Debian's headless Chromium
// on the site served as a host serves it (figures_browser.mjs). Not a test: a figure may be
// as slow as the machine makes it; the helper fails only when the site does not work (no
// white frame, no title, no table, no box, no ended page, no figures from the benchmark
// page, a step of the start-up that never came).
//
//   node bench/web/figures.mjs startup <site> <runs>
//       cold first visits over the loopback, a fresh browser profile each: every step
//       from the navigation to the title at rest, and what was transferred before the
//       first frame
//   node bench/web/figures.mjs throttled <site>
//       one cold first visit over a slow network: to the first frame and the title, and
//       the loading bar sampled on the way
//   node bench/web/figures.mjs rest <site> <seconds>
//       the title at rest with the pointer still: the page's callbacks and the renderer's
//       CPU time over the window
//   node bench/web/figures.mjs blends <bench folder> [native benchmark JSON...]
//       the blends' ratios to memcpy in WebAssembly (tobimeku_web_blend_bench) against
//       the native ones, and the cost of presenting a whole frame
//   node bench/web/figures.mjs transitions <bench folder>
//       every transition kind and the presents scene run by the browser backend's timers
//       (tobimeku_web_transitions_bench), each against its designed time
//   node bench/web/figures.mjs shots <site> <folder>
//       a screenshot of every stage: loading, presents, title, the table, a message box,
//       the ended page (and the title at two device pixels per CSS pixel)
//   node bench/web/figures.mjs lighthouse <site> <runs>
//       Lighthouse's mobile and desktop presets, each <runs> times: the four scores and
//       the performance metrics, and what the simulation counted into the largest
//       contentful paint (bench/web/lighthouse.mjs)
//   node bench/web/figures.mjs summary <file>
//       the figures the others recorded in <file>, each beside the one measured before
//
// With TOBIMEKU_FIGURES_SUMMARY naming a file, each command adds its headline figures to
// it, one JSON object a line, for the summary.
import fs from 'node:fs';
import path from 'node:path';

import {
  GamePage, countCallbacks, launch, plainName, processTimes, removeTemporaries, restingPoint, root,
  servePages, serveSite, sleep, startButton, waitFor, waitUntilBrowserIdle,
} from './figures_browser.mjs';
import {lighthouseFigures} from './lighthouse.mjs';
import {slowWorkers} from './slow_workers.js';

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
    white, fadeSteps, fadePeriod, titleSteps, titlePeriod, served,
    total: white + fadeSteps * fadePeriod + titleSteps * titlePeriod,
  };
}

// ---------------------------------------------------------------------------------------
// Output

const median = values => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const fixed = (value, digits = 0) =>
  (value === null || value === undefined || Number.isNaN(value) ? '-' : value.toFixed(digits));
const row = (...cells) =>
  console.log(`${String(cells[0]).padEnd(64)}${cells.slice(1).map(c => String(c).padStart(14)).join('')}`);
const megabytes = bytes => `${(bytes / 1e6).toFixed(2)} MB`;
const seconds = ms => `${(ms / 1000).toFixed(1)} s`;

// Headline figures, for the summary (see the top of this file).
function record(key, value) {
  const file = process.env.TOBIMEKU_FIGURES_SUMMARY;
  if (file && value !== null && value !== undefined && !Number.isNaN(value)) {
    fs.appendFileSync(file, `${JSON.stringify({key, value})}\n`);
  }
}

// ---------------------------------------------------------------------------------------
// The start-up's steps

const gameFiles = ['tobimeku.js', 'tobimeku.wasm', 'tobimeku.data'];

// The steps of one start-up on the page's clock (ms from the navigation's start), from
// the marks the loader (platform/web/site/start.js), the first paint (web_page.js) and the
// figures' own script (the window made) leave, the watcher's frames and Resource Timing.
function stepsOf(run) {
  const mark = name => {
    if (run.marks[name] === undefined) throw new Error(`the page left no mark "${name}"`);
    return run.marks[name][0];
  };
  const entry = (file, initiator) =>
    run.entries.find(e => plainName(e.name) === `/${file}` && e.initiator === initiator);
  const at = {
    page: run.entries.find(e => e.initiator === 'navigation').end,
    start: mark('tobimeku-start'),
    compiled: mark('tobimeku-compiled'),
    runtime: mark('tobimeku-runtime-initialised'),
    window: mark('figures-window-created'),
    painted: mark('tobimeku-first-frame'),
    white: run.firstWhite,
    title: run.title,
  };
  for (const file of gameFiles) {
    at[`checked ${file}`] = mark(`tobimeku-downloaded ${file}`);
    const fetched = entry(file, 'fetch');
    at[`received ${file}`] = fetched ? fetched.end : null;
  }
  // The loader adds the game's script once the three files have come and the module is
  // compiled; the script's own request then comes from the browser's cache.
  at.ready = Math.max(at['checked tobimeku.js'], at['checked tobimeku.data'], at.compiled);
  at.downloaded = Math.max(...gameFiles.map(file => at[`checked ${file}`]));
  // The one-game lock, then the player's folder read from IndexedDB (its last answer
  // before the window): asked as the page is read (storage.js), and waited for by main.
  const before = (name, limit) => (run.marks[name] || []).filter(t => t <= limit);
  at.lockAsked = before('figures-lock-asked', at.window)[0] ?? null;
  at.lockAnswered = before('figures-lock-answered', at.window)[0] ?? null;
  const storage = before('figures-storage-answered', at.window);
  at.storageRead = storage.length ? storage[storage.length - 1] : null;
  // A browser without them: main's whole time before its window counts as its own.
  if (at.lockAsked === null || at.lockAnswered === null || at.storageRead === null) {
    at.lockAsked = at.lockAnswered = at.storageRead = at.runtime;
  }
  // Main goes on once both its runtime and the folder are there.
  at.mainFree = Math.max(at.runtime, at.storageRead);
  // The code page 932 table, when main read it between its folder and its window.
  const table = run.codePage;
  at.tableMade = table && table.made !== null && table.made >= at.mainFree ? table.made : null;
  at.tableRead = at.tableMade !== null ? table.last : null;
  const script = entry('tobimeku.js', 'script');
  at.script = script ? script.end : null;
  return at;
}

// Each step: [what, its point, the point it is counted from, that point's name].
const stepRows = [
  ['index.html received', 'page', null, 'navigation'],
  ['start.js running', 'start', 'page', 'index.html'],
  ...gameFiles.flatMap(file => [
    [`${file}: last byte received`, `received ${file}`, 'start', 'start.js'],
    [`${file}: whole and checked`, `checked ${file}`, `received ${file}`, 'last byte'],
  ]),
  ['WebAssembly compiled', 'compiled', 'checked tobimeku.wasm', '.wasm checked'],
  ['files and module ready, game script added', 'ready', 'start', 'start.js'],
  ['game script (tobimeku.js) from the cache', 'script', 'ready', 'ready'],
  ['runtime initialised, main called', 'runtime', 'ready', 'ready'],
  ['the one-game lock asked (as the page is read)', 'lockAsked', 'page', 'index.html'],
  ['the lock is answered', 'lockAnswered', 'lockAsked', 'lock asked'],
  ['the player\'s folder read (IndexedDB)', 'storageRead', 'lockAnswered', 'lock answered'],
  ['the code page 932 table begun', 'tableMade', 'mainFree', 'runtime and folder'],
  ['the code page 932 table read', 'tableRead', 'tableMade', 'table begun'],
  ['window created', 'window', 'mainFree', 'runtime and folder'],
  ['first frame painted', 'painted', 'window', 'window'],
  ['first white frame on the screen', 'white', 'painted', 'painted'],
  ['title at rest', 'title', 'white', 'white frame'],
];

function printSteps(steps) {
  row('step', 'ms', 'step ms', 'counted from');
  for (const [what, key, from, fromName] of stepRows) {
    const times = steps.map(s => s[key]).filter(t => t !== null && t !== undefined);
    if (!times.length) continue;
    const lengths = steps.filter(s => s[key] !== null && (from === null || s[from] !== null))
                        .map(s => s[key] - (from === null ? 0 : s[from]));
    row(`navigation → ${what}`, fixed(median(times)), fixed(median(lengths)), fromName);
  }
}

// Where the time to the first white frame goes, one part after the other along the path
// the start-up waits on; the parts add up to the whole (medians of each part, so their sum
// may differ a little from the whole's median).
function printWhereTimeGoes(steps) {
  const parts = [
    ['the page, its style sheet and loader until start.js runs', s => s.start],
    ['the three game files downloaded and checked', s => s.downloaded - s.start],
    ['compiling the WebAssembly after the last file', s => Math.max(0, s.ready - s.downloaded)],
    ['tobimeku.js run, module instantiated, data unpacked', s => s.runtime - s.ready],
    ['the lock and the player\'s folder, beyond the runtime', s => s.mainFree - s.runtime],
    ['the code page 932 table', s => s.tableRead - s.tableMade],
    ['main\'s rest until its window (the Game made, paths)',
     s => s.window - s.mainFree - (s.tableRead - s.tableMade)],
    ['window created until its first frame is painted', s => s.painted - s.window],
    ['painted until the frame is on the screen', s => s.white - s.painted],
  ];
  const whole = median(steps.map(s => s.white));
  console.log(`where the ${fixed(whole)} ms to the first white frame go (median of each part):`);
  for (const [what, part] of parts) {
    const ms = median(steps.map(part));
    row(`  ${what}`, fixed(ms), `${fixed(100 * ms / whole)} %`, '');
  }
}

// What the page transferred before its first frame, by Resource Timing (transferSize:
// headers and the body as it travelled, 0 for what came from a cache), per file.
function transferBeforeFirstFrame(run, steps) {
  const before = run.entries.filter(e => e.end <= steps.painted);
  return {entries: before, total: before.reduce((sum, e) => sum + e.transfer, 0)};
}

function printTransfers(run, steps) {
  const {entries, total} = transferBeforeFirstFrame(run, steps);
  row('file (how the page asked for it)', 'transferred', 'body sent', 'body', 'asked at ms', 'last byte ms');
  for (const e of entries) {
    row(`${plainName(e.name).slice(1) || 'index.html'} (${e.initiator})`, e.transfer, e.encoded, e.decoded,
        fixed(e.start), fixed(e.end));
  }
  row('before the first frame', total, '', '', '', fixed(steps.painted));
  const later = run.entries.filter(e => e.end > steps.painted);
  for (const e of later) {
    row(`after it: ${plainName(e.name).slice(1)} (${e.initiator})`, e.transfer, e.encoded, e.decoded, fixed(e.start),
        fixed(e.end));
  }
  return total;
}

// nginx's own account of a visit: requests and body bytes, the offline cache's
// downloads (which the page's Resource Timing does not see) included.
function printServed(lines) {
  const byPath = new Map();
  for (const line of lines) {
    const [, where, status, bytes] = line.split(' ');
    const name = `${plainName(where)} ${status}`;
    const seen = byPath.get(name) || {requests: 0, bytes: 0};
    seen.requests += 1;
    seen.bytes += Number(bytes);
    byPath.set(name, seen);
  }
  const total = [...byPath.values()].reduce((sum, s) => sum + s.bytes, 0);
  console.log(`the whole visit as nginx served it until the title was at rest: ${lines.length} requests, ` +
              `${megabytes(total)} of bodies; by file (requests × path status: bytes):`);
  console.log(`  ${[...byPath].map(([name, s]) => `${s.requests}× ${name}: ${s.bytes}`).join(', ')}`);
}

async function startupRun(server, {network = null, loadingBar = 0} = {}) {
  const browser = await launch();
  try {
    const settledMs = await waitUntilBrowserIdle(browser);
    const workers = [];
    if (network) {
      // The offline cache's worker starts during the visit: its downloads go over the
      // same slow network.
      slowWorkers(browser, network, outcome => workers.push(outcome));
    }
    const served = server.served().length;
    const game = await GamePage.open(browser, server.url, {
      loadingBar,
      before: network ? page => page.emulateNetworkConditions(network) : null,
    });
    const times = await game.waitForTitle(1500, network ? 180000 : 90000);
    const timeline = await game.timeline();
    return {...times, ...timeline, served: server.served().slice(served), workers, settledMs};
  } finally {
    await browser.close();
  }
}

async function startupFigures(site, runs) {
  const design = designTiming();
  const server = await serveSite(site);
  const results = [];
  try {
    for (let run = 1; run <= runs; ++run) results.push(await startupRun(server));
  } finally {
    await server.stop();
  }
  const steps = results.map(stepsOf);
  console.log(`cold first visits over the loopback (median of ${runs}, a fresh profile each, the browser ` +
              `left to finish its own start first: ${results.map(r => fixed(r.settledMs)).join(', ')} ms; ms on ` +
              'the page\'s clock from the navigation\'s start; served by nginx with the shipped configuration)');
  printSteps(steps);
  const white = median(steps.map(s => s.white));
  const title = median(steps.map(s => s.title));
  const whiteToTitle = median(steps.map(s => s.title - s.white));
  row('', 'ms', 'by design', 'overhead', 'ratio');
  row('first white frame → title at rest', fixed(whiteToTitle), design.total, fixed(whiteToTitle - design.total),
      fixed(whiteToTitle / design.total, 2));
  row('navigation → title at rest', fixed(title), design.total, fixed(title - design.total),
      fixed(title / design.total, 2));
  console.log(`by design: ${design.white} ms white, the presents' fade ${design.fadeSteps} × ${design.fadePeriod} ms, ` +
              `the title's fade-in ${design.titleSteps} × ${design.titlePeriod} ms = ${design.total} ms ` +
              '(scenes/presents_scene.cpp, scenes/title_scene.cpp)');
  console.log(`runs (painted/white/title ms): ${steps.map(s => `${fixed(s.painted)}/${fixed(s.white)}/${fixed(s.title)}`)
      .join('  ')}`);
  printWhereTimeGoes(steps);

  console.log('\nthe first-frame download, as the browser transferred it (Resource Timing, gzip_static, ' +
              'cold cache), first run:');
  printTransfers(results[0], steps[0]);
  const transferred = results.map((r, i) => transferBeforeFirstFrame(r, steps[i]).total);
  console.log(`transferred before the first frame: median ${megabytes(median(transferred))} ` +
              `(runs: ${transferred.join(', ')} bytes)`);
  printServed(results[0].served);

  record('firstDownload', median(transferred));
  record('firstPaint', median(steps.map(s => s.painted)));
  record('firstWhite', white);
  record('title', title);
  record('titleRatio', title / design.total);
}

// ---------------------------------------------------------------------------------------
// A first visit over a slow network

// DevTools' network emulation: 1.6 Mbit/s down, 750 kbit/s up, 150 ms more on each
// request's round trip (throughputs in bytes a second).
const slowNetwork = {download: 1.6e6 / 8, upload: 750e3 / 8, latency: 150};
const loadingBarMs = 250;

// The loading bar as sampled: when it showed no amount yet, how it filled, the longest it
// stood still while filling, and how long it stood full before the game's window came.
function printLoadingBar(samples) {
  const shown = samples.filter(s => s.shown);
  if (!shown.length) {
    console.log('the loading bar was never seen (the game came within one sample)');
    return;
  }
  const percent = s => (s.determinate && s.max > 0 ? 100 * s.value / s.max : null);
  const filling = shown.filter(s => s.determinate);
  const firstShown = shown[0].at;
  const lastShown = shown[shown.length - 1].at;
  const hidden = samples.find(s => s.at > lastShown && !s.shown);
  console.log(`the loading bar, sampled every ${loadingBarMs} ms: on the screen from ${seconds(firstShown)} to ` +
              `${hidden ? seconds(hidden.at) : 'the end'} (${shown.length} samples)`);
  if (filling.length && filling[0].at > firstShown) {
    console.log(`  moving without an amount (indeterminate) from ${seconds(firstShown)} to ${seconds(filling[0].at)}, ` +
                'until start.js set the download\'s size');
  }
  if (!filling.length) return;
  const full = filling.find(s => s.value >= s.max);
  const fillingEnd = full ? full.at : lastShown;
  let longest = {ms: 0, from: filling[0].at, value: 0};
  let since = filling[0];
  for (const s of filling) {
    if (s.at > fillingEnd) break;
    if (s.value !== since.value) since = s;
    if (s.at - since.at > longest.ms) longest = {ms: s.at - since.at, from: since.at, value: percent(since)};
  }
  console.log(`  filling from ${seconds(filling[0].at)} (${fixed(percent(filling[0]))} %) to ` +
              `${full ? `full at ${seconds(full.at)}` : `${fixed(percent(filling[filling.length - 1]), 1)} % at its last sample`}; ` +
              'longest still while filling: ' + (longest.ms > 0 ?
                  `${fixed(longest.ms)} ms (at ${fixed(longest.value)} %, from ${seconds(longest.from)})` :
                  `under ${loadingBarMs} ms (it had moved at every sample)`));
  if (full) {
    console.log(`  full for ${fixed(lastShown - full.at + loadingBarMs / 2)} ms (± ${loadingBarMs / 2}) before the ` +
                'game\'s window replaced it (the last checks, the runtime, main until its first frame)');
  }
  const marks = [];
  for (let t = 1000; t <= lastShown + 1000; t += 1000) {
    const last = [...samples].reverse().find(s => s.at <= t);
    marks.push(`${t / 1000} s ${!last || !last.shown ? (last && last.at > firstShown ? 'game' : '-') :
        last.determinate ? `${fixed(percent(last))} %` : 'moving'}`);
  }
  console.log(`  every second: ${marks.join(', ')}`);
  return longest.ms;
}

async function throttledFigures(site) {
  const design = designTiming();
  const server = await serveSite(site);
  let result = null;
  try {
    result = await startupRun(server, {network: slowNetwork, loadingBar: loadingBarMs});
  } finally {
    await server.stop();
  }
  const steps = stepsOf(result);
  console.log(`one cold first visit over DevTools' emulated network: ${slowNetwork.download * 8 / 1e6} Mbit/s down, ` +
              `${slowNetwork.upload * 8 / 1e3} kbit/s up, ${slowNetwork.latency} ms latency (the offline cache's ` +
              `worker: ${result.workers.join(', ') || 'none started before the title'})`);
  printSteps([steps]);
  row('navigation → title at rest against the design', fixed(steps.title), design.total,
      fixed(steps.title - design.total), fixed(steps.title / design.total, 2));
  printWhereTimeGoes([steps]);
  const {total} = transferBeforeFirstFrame(result, steps);
  console.log(`transferred before the first frame: ${megabytes(total)}; at ${slowNetwork.download * 8 / 1e6} Mbit/s ` +
              `that alone takes ${seconds(1000 * total / slowNetwork.download)}`);
  const still = printLoadingBar(result.loadingBar || []);
  printServed(result.served);
  record('slowFirstWhite', steps.white);
  record('slowTitle', steps.title);
  record('slowBarStill', still);
}

// ---------------------------------------------------------------------------------------
// At rest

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
// browser's processes by type and the renderer threads' context switches. The window is
// the measurement itself: the page is left alone for it.
async function measureAtRest(seconds, settle) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(countCallbacks);
    await settle(page);
    const session = await page.createCDPSession();
    await session.send('Performance.enable');
    const metrics = async () => Object.fromEntries(
      (await session.send('Performance.getMetrics')).metrics.map(m => [m.name, m.value]));
    await page.evaluate(() => window.tobimekuScheduler.reset());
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
    const counts = await page.evaluate(() => {
      const byKind = {};
      for (const {kind} of window.tobimekuScheduler.fired) byKind[kind] = (byKind[kind] || 0) + 1;
      return byKind;
    });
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
  const server = await serveSite(site);
  const pages = await servePages(site, {'yardstick.html': yardstickPage});
  let game = null;
  let yardstick = null;
  try {
    game = await measureAtRest(seconds, async page => {
      const watched = new GamePage(page);
      await watched.watchNextDocument();
      await page.goto(server.url, {waitUntil: 'load'});
      await watched.waitForTitle();
      await watched.pointAt(...restingPoint, false);
      // The offline cache fills after the first frame: the page is at rest once it has.
      await page.evaluate(() => navigator.serviceWorker.ready);
      await sleep(2000);
    });
    yardstick = await measureAtRest(seconds, async page => {
      await page.goto(`${pages.url}yardstick.html`, {waitUntil: 'load'});
      await page.mouse.move(512, 384);
      await sleep(2000);
    });
  } finally {
    await server.stop();
    await pages.stop();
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
  record('restCallbacks', game.perSecond.callbacks);
}

// ---------------------------------------------------------------------------------------
// Blends and the present

// A benchmark page in a browser of its own: the lines it printed up to its "done", within
// limitMs.
async function benchPageLines(url, limitMs = 180000) {
  const browser = await launch();
  const lines = [];
  try {
    await waitUntilBrowserIdle(browser);
    const tab = await browser.newPage();
    let finished = null;
    const done = new Promise(resolve => { finished = resolve; });
    tab.on('console', message => {
      const text = message.text();
      lines.push(text);
      if (text === 'done') finished();
    });
    tab.on('pageerror', error => lines.push(`page error: ${error.message}`));
    await tab.goto(url, {waitUntil: 'load'});
    let timer = null;
    const limit = new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error(
        `the benchmark page gave no figures within ${limitMs / 1000} s: ${lines.join(' | ')}`)), limitMs);
    });
    await Promise.race([done, limit]).finally(() => clearTimeout(timer));
  } finally {
    await browser.close();
  }
  return lines;
}

// The blends' benchmark page: its figures by name, from its "name value" lines and its
// "name µs ratio" lines (the ratio as name.ratio).
async function benchPageFigures(url) {
  const lines = await benchPageLines(url);
  const figures = {};
  for (const line of lines) {
    const [name, value, ratio] = line.split(' ');
    if (value !== undefined) figures[name] = Number.isNaN(Number(value)) ? value : Number(value);
    if (ratio !== undefined) figures[`${name}.ratio`] = Number(ratio);
  }
  if (!figures.memcpy) throw new Error(`the benchmark page printed no memcpy time: ${lines.join(' | ')}`);
  return figures;
}

// The median of each numeric figure over the sets, and its values as `${key}.all`.
function medianOfSets(sets) {
  const merged = {};
  for (const key of Object.keys(sets[0])) {
    const values = sets.map(set => set[key]).filter(value => value !== undefined);
    if (typeof values[0] !== 'number') {
      merged[key] = values[0];
      continue;
    }
    merged[key] = median(values);
    merged[`${key}.all`] = values;
  }
  return merged;
}

// Memory-bound rows move with where a process's pages fall in the caches, so a figure is the
// median over several processes: browsers launched one after the other, native runs.
const benchLaunches = 3;

async function blendFigures(benchFolder, nativeReports) {
  const page = '<!DOCTYPE html><meta charset="utf-8"><title>blends</title>' +
               '<script src="tobimeku_web_blend_bench.js"></script>';
  const server = await servePages(benchFolder, {'index.html': page});
  const sets = [];
  try {
    for (let i = 0; i < benchLaunches; ++i) sets.push(await benchPageFigures(server.url));
  } finally {
    await server.stop();
  }
  const wasm = medianOfSets(sets);
  // Each native report by benchmark: median_us and ratio_to_memcpy.
  const nativeSets = nativeReports.map(file => {
    const set = {};
    for (const b of JSON.parse(fs.readFileSync(file, 'utf8')).benchmarks) {
      const name = b.name.replace(/^BM_/, '').replace(/\/.*/, '');
      set[`${name}.us`] = b.median_us;
      set[`${name}.ratio`] = b.ratio_to_memcpy;
    }
    return set;
  });
  const native = nativeSets.length ? medianOfSets(nativeSets) : {};
  const blends = ['CopyFaded', 'CopyBlended', 'CopyBlendedMmx'];
  console.log(`blends on 800×600 pictures (${wasm.bytes} bytes), as ratios to one memcpy of the same bytes; ` +
              `medians over ${benchLaunches} browsers and ${nativeSets.length} native runs (in WebAssembly each ` +
              'sample is taken right after one of the memcpy, and the ratio is the median of the samples\' own)');
  console.log(`WebAssembly rows: ${wasm.kernels}` +
              (wasm.kernels === 'scalar' ? ' (not the vector rows)' : ' (effects/blend_wasm_simd.cpp)'));
  row('blend', 'wasm µs', 'wasm ratio', 'native µs', 'nat. ratio', 'wasm/native');
  const nativeMemcpy = native['GfxMemcpy.us'] ?? null;
  row('memcpy', fixed(wasm.memcpy, 1), '1.00', fixed(nativeMemcpy, 1), nativeMemcpy ? '1.00' : '-',
      nativeMemcpy ? fixed(wasm.memcpy / nativeMemcpy, 2) : '-');
  for (const name of blends) {
    const ratio = wasm[`${name}.ratio`];
    const nativeRatio = native[`${name}.ratio`] ?? null;
    row(name, fixed(wasm[name], 1), fixed(ratio, 2), fixed(native[`${name}.us`], 1), fixed(nativeRatio, 2),
        nativeRatio ? fixed(ratio / nativeRatio, 2) : '-');
    record(`${name}.wasm`, ratio);
    record(`${name}.native`, nativeRatio);
  }
  console.log('the reference (one byte at a time) rows in WebAssembly over the same bytes:');
  row('rows', 'wasm µs', 'wasm ratio', 'vector gain', '', '');
  for (const name of blends) {
    const reference = wasm[`scalar.${name}`];
    row(`${name}, reference rows`, fixed(reference, 1), fixed(wasm[`scalar.${name}.ratio`], 2),
        fixed(reference / wasm[name], 2), '', '');
  }
  console.log('wasm/native: the ratio to memcpy in the browser over the native one (1 = the same cost ' +
              'relative to a copy); the last column of the memcpy row compares the copies themselves.');
  const spread = (set, key) => (set[`${key}.all`] || []).map(v => fixed(v, 2)).join(', ') || '-';
  for (const name of ['CopyFaded', 'CopyBlended']) {
    console.log(`${name}'s ratios one by one: WebAssembly ${spread(wasm, `${name}.ratio`)}; ` +
                `native ${spread(native, `${name}.ratio`)}`);
  }
  console.log('The game\'s cross-fades take CopyBlendedMmx only where the processor reports MMX ' +
              '(effects/cpu_features.cpp), so in the browser they take CopyBlended.');

  console.log(`\npresenting a whole 800×600 frame, against the same memcpy of the frame's ${wasm.bytes} bytes ` +
              `(the canvas takes ${wasm.rgbaBytes} bytes of RGBA)`);
  row('part', 'wasm µs', 'ratio', '', '', '');
  row('reorder into RGBA (canvas_pixels.cpp)', fixed(wasm['present.reorder'], 1),
      fixed(wasm['present.reorder.ratio'], 2), '', '', '');
  row('putImageData of the heap\'s view', fixed(wasm['present.putImageData'], 1),
      fixed(wasm['present.putImageData.ratio'], 2), '', '', '');
  row('the present, both', fixed(wasm.present, 1), fixed(wasm['present.ratio'], 2), '', '', '');
  console.log(`the present's ratios one by one: ${spread(wasm, 'present.ratio')}`);
  console.log('(the canvas\'s own drawing to the screen afterwards, in the compositor, is not in these)');
  record('present', wasm['present.ratio']);
}

// ---------------------------------------------------------------------------------------
// The transitions and the presents on the page's clock

// The kinds' names and what each does, from their own header.
function transitionKindNames() {
  const header = fs.readFileSync(path.join(root, 'effects/transition_kind.h'), 'utf8');
  const names = {};
  for (const [, name, number] of header.matchAll(/^\s*(\w+) = (\d+),/gm)) names[number] = name;
  return names;
}

// How far a run's ratio to its design lies from 1, either way.
const offDesign = ratio => Math.abs(ratio - 1);

// tobimeku_web_transitions_bench (bench/web/transitions_bench.cpp) in a page of its own: every
// kind by its timer on 800×600 pictures, and the presents scene, each several rounds; the
// median of each against its design.
async function transitionFigures(benchFolder) {
  const page = '<!DOCTYPE html><meta charset="utf-8"><title>transitions</title><body>' +
               '<script src="tobimeku_web_transitions_bench.js"></script>';
  const server = await servePages(benchFolder, {'index.html': page});
  let lines = [];
  try {
    lines = await benchPageLines(server.url, 300000);
  } finally {
    await server.stop();
  }
  const design = designTiming();
  const names = transitionKindNames();
  const fields = lines.map(line => line.split(' '));
  const value = name => Number((fields.find(f => f[0] === name) || [])[1]);
  const timedMs = value('timedMs');
  const runs = new Map();
  for (const [what, ...rest] of fields) {
    if (what === 'kind') {
      const [kind, steps, period, packed, timed, , ms] = rest.map(Number);
      const key = `kind ${kind} ${packed}`;
      if (!runs.has(key)) {
        const served = design.served(period);
        // A timed kind follows the clock; one that ends at its first tick draws nothing (the
        // packed kinds without the packed blend).
        const clocked = timed && steps > 1;
        const forced = packed && !value('packed') ? ', packed blend' : '';
        const name = `${String(kind).padStart(2)} ${names[kind] || '?'}${forced}`;
        runs.set(key, {
          name, times: [], design: clocked ? timedMs : steps * served,
          how: clocked ? `${timedMs} ms by the clock` : `${steps} × ${served} ms` +
                                                            (timed ? ' (over at its first tick)' : ''),
        });
      }
      runs.get(key).times.push(ms);
    } else if (what === 'presents') {
      const [, fade, whole] = rest.map(Number);
      const fadeDesign = design.fadeSteps * design.fadePeriod;
      if (!runs.has('fade')) {
        runs.set('fade', {name: 'presents: the logo fading in', times: [], design: fadeDesign,
                          how: `${design.fadeSteps} × ${design.fadePeriod} ms`});
        runs.set('whole', {name: 'presents: white pause and fade-in', times: [], design: design.white + fadeDesign,
                           how: `${design.white} + ${design.fadeSteps} × ${design.fadePeriod} ms`});
      }
      runs.get('fade').times.push(fade);
      runs.get('whole').times.push(whole);
    }
  }
  // Every kind the header names (but None) and the presents, or the page failed.
  const kindsRun = new Set(fields.filter(f => f[0] === 'kind').map(f => f[1]));
  const kindsNamed = Object.keys(names).filter(number => number !== '0');
  const errors = lines.filter(line => line.startsWith('page error'));
  if (!runs.has('fade') || kindsRun.size !== kindsNamed.length || errors.length) {
    throw new Error(`the transitions' page ran ${kindsRun.size} of the ${kindsNamed.length} kinds` +
                    `${runs.has('fade') ? '' : ' and not the presents'}: ${lines.slice(-8).join(' | ')}`);
  }
  const rounds = runs.get('fade').times.length;
  console.log(`each kind by its own timer (the backend's, on the page's clock) on 800×600 pictures, from its ` +
              `start to the idle pass that finds it over; the presents scene as the game runs it, on 640×480; ` +
              `median of ${rounds} rounds (packed blend: ${value('packed') ? 'the processor\'s' : 'not in the ' +
              'browser, so 7 runs as 6 and 19, 20 end at their first tick; each is also run with it'})`);
  row('run: its design', 'design ms', 'median ms', 'ratio', 'lowest', 'highest');
  let worst = null;
  for (const run of runs.values()) {
    run.ratio = median(run.times) / run.design;
    const ratios = run.times.map(ms => ms / run.design);
    row(`${run.name}: ${run.how}`, run.design, fixed(median(run.times), 1), fixed(run.ratio, 3),
        fixed(Math.min(...ratios), 3), fixed(Math.max(...ratios), 3));
    if (!worst || offDesign(run.ratio) > offDesign(worst.ratio)) worst = run;
  }
  console.log(`worst ratio to design: ${fixed(worst.ratio, 3)} (${worst.name.trim()}); goal 0.95–1.05`);
  record('transitionsWorst', worst.ratio);
}

// ---------------------------------------------------------------------------------------
// Screenshots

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
  // The artwork and the game's glyphs held back half-way: the loading screen with its bar.
  const server = await serveSite(site, {held: 'tobimeku.data'});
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
    await waitFor('no white frame', async () => (await game.watch()).firstWhite !== null, 60000, 20)
        .catch(async error => { throw new Error(`${error.message}${await game.says()}`); });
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
  const sharp = await serveSite(site);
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
// The summary: each figure beside the one measured before

// What this script measured before the site was versioned with a small first download
// (the whole face in tobimeku.data) and before the frame was reordered for the canvas in
// the module (a loop over the pixels in JavaScript), and the goals set then. The start-up
// times before were taken in a browser still busy with its own start; they are now taken
// once it is idle (waitUntilBrowserIdle), which alone makes the first white frame some
// 100-300 ms sooner on a two-core machine.
const summaryRows = [
  {what: 'the whole site, gzip -9', key: 'siteGz', before: 5.44e6, goal: 5400145, show: megabytes},
  {what: 'first-frame download, transferred', key: 'firstDownload', before: 5.44e6, goal: 1.5e6, show: megabytes},
  {what: 'navigation → first frame painted', key: 'firstPaint', show: v => `${fixed(v)} ms`},
  {what: 'navigation → first white frame', key: 'firstWhite', before: 1947, goal: 400, show: v => `${fixed(v)} ms`},
  {what: 'navigation → title at rest', key: 'title', before: 4480, show: v => `${fixed(v)} ms`},
  {what: '  against the presents\' design', key: 'titleRatio', before: 1.83, goal: 1.15, show: v => `${fixed(v, 2)}×`},
  ...['CopyFaded', 'CopyBlended'].map(name => ({
    what: `${name}: wasm ratio / native ratio`, key: `${name}.wasm`, native: `${name}.native`,
    before: {CopyFaded: [4.12, 1.19], CopyBlended: [6.66, 2.40]}[name], goal: 1.5,
  })),
  {what: 'present 800×600, ratio to memcpy', key: 'present', goal: 2, show: v => `${fixed(v, 2)}×`},
  {what: 'transitions, worst ratio to design', key: 'transitionsWorst', low: 0.95, goal: 1.05,
   show: v => `${fixed(v, 3)}×`},
  {what: 'slow network: navigation → first white', key: 'slowFirstWhite', show: v => seconds(v)},
  {what: 'slow network: navigation → title', key: 'slowTitle', show: v => seconds(v)},
  {what: 'slow network: bar\'s longest still', key: 'slowBarStill',
   show: v => (v > 0 ? `${fixed(v)} ms` : `< ${loadingBarMs} ms`)},
  {what: 'callbacks a second at rest', key: 'restCallbacks', show: v => fixed(v, 2)},
  // Measured before the font came in slices, the site's scripts were minified and the
  // game's files were asked for after the loading screen (Lighthouse: median of three).
  // (bench/web/first_visit.js; before: the whole face fetched after the first frame)
  {what: 'first visit, a game, a kana name', key: 'visitKanaBytes', before: 5.42e6, goal: 1.5e6, show: megabytes},
  {what: 'first visit, a game, a kanji name', key: 'visitKanjiBytes', before: 5.42e6, show: megabytes},
  {what: 'title → offline copy (kana), loopback', key: 'offlineAfterTitle', before: -2195, goal: 2000,
   show: v => `${fixed(v)} ms`},
  {what: 'a slice: asked for → shown (slowest)', key: 'sliceShown', goal: 300, show: v => `${fixed(v)} ms`},
  {what: 'slow network: navigation → offline', key: 'slowOffline', before: 30400, goal: 12000, show: seconds},
  ...['mobile', 'desktop'].flatMap(preset => [
    ...[['performance', {mobile: 0.77, desktop: 0.97}, {mobile: 0.95, desktop: 1}],
        ['accessibility', {mobile: 1, desktop: 1}, {mobile: 1, desktop: 1}],
        ['best-practices', {mobile: 1, desktop: 1}, {mobile: 1, desktop: 1}],
        ['seo', {mobile: 0.9, desktop: 0.9}, {mobile: 1, desktop: 1}]].map(([category, before, goal]) => ({
      what: `Lighthouse ${preset}: ${category}`, key: `lighthouse.${preset}.${category}`, before: before[preset],
      goal: goal[preset], atLeast: true, show: v => fixed(v, 2),
    })),
    {what: `Lighthouse ${preset}: LCP`, key: `lighthouse.${preset}.LCP`, before: preset === 'mobile' ? 6451 : 1121,
     show: v => `${fixed(v)} ms`},
    {what: `Lighthouse ${preset}: TBT`, key: `lighthouse.${preset}.TBT`, before: preset === 'mobile' ? 18 : 0,
     show: v => `${fixed(v)} ms`},
    {what: `Lighthouse ${preset}: CLS`, key: `lighthouse.${preset}.CLS`, before: 0, show: v => fixed(v, 3)},
    {what: `Lighthouse ${preset}: Speed Index`, key: `lighthouse.${preset}.SI`, before: preset === 'mobile' ? 1672 : 1290,
     show: v => `${fixed(v)} ms`},
  ]),
];

function printSummary(file) {
  const now = {};
  for (const line of fs.readFileSync(file, 'utf8').split('\n').filter(Boolean)) {
    const {key, value} = JSON.parse(line);
    now[key] = value;
  }
  const pad = (text, width) => String(text).padStart(width);
  console.log(`${'figure'.padEnd(42)}${pad('before', 18)}${pad('now', 18)}${pad('goal', 12)}  met`);
  for (const r of summaryRows) {
    let before = '-';
    let value = now[r.key];
    let shown = '-';
    if (r.native) {
      // A blend: its ratio to memcpy in WebAssembly and natively, and the one over the other.
      const ratios = (wasm, native) => `${fixed(wasm, 2)}/${fixed(native, 2)}=${fixed(wasm / native, 2)}×`;
      before = ratios(...r.before);
      value = now[r.key] / now[r.native];
      shown = now[r.key] !== undefined ? ratios(now[r.key], now[r.native]) : '-';
    } else {
      if (r.before !== undefined) before = r.show(r.before);
      if (value !== undefined) shown = r.show(value);
    }
    // A goal with a lower bound too is a range the figure must fall in; a score's goal is
    // the least it may be.
    const goal = r.goal === undefined ? '' : r.low !== undefined ? `${r.low}–${r.goal}×` :
      `${r.atLeast ? '≥' : '≤'} ${r.show ? r.show(r.goal) : `${r.goal}×`}`;
    const within = r.atLeast ? value >= r.goal : value <= r.goal && (r.low === undefined || value >= r.low);
    const met = r.goal === undefined || value === undefined || Number.isNaN(value) ? '' : within ? 'yes' : 'no';
    console.log(`${r.what.padEnd(42)}${pad(before, 18)}${pad(shown, 18)}${pad(goal, 12)}  ${met}`);
  }
}

// ---------------------------------------------------------------------------------------

const [command, ...args] = process.argv.slice(2);
const commands = {
  startup: () => startupFigures(args[0], Number(args[1] || 5)),
  throttled: () => throttledFigures(args[0]),
  rest: () => restFigures(args[0], Number(args[1] || 10)),
  blends: () => blendFigures(args[0], args.slice(1)),
  transitions: () => transitionFigures(args[0]),
  shots: () => shotFigures(args[0], args[1] || '/tmp/tobimeku-web-shots'),
  lighthouse: () => lighthouseFigures(args[0], Number(args[1] || 3), record),
  summary: () => printSummary(args[0]),
};
if (!commands[command] || !args[0]) {
  console.error('usage: node bench/web/figures.mjs ' +
                'startup|throttled|rest|blends|transitions|shots|lighthouse|summary <folder or file> ' +
                '[argument]');
  process.exit(2);
}
try {
  await commands[command]();
} catch (error) {
  console.error(`web figures (${command}): ${error.message}`);
  process.exitCode = 1;
} finally {
  removeTemporaries();
}
