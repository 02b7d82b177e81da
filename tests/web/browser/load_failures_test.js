'use strict';
// Failures that say so. Each file a first visit needs, answered with 404, with 500, cut
// half-way, stalled or with a byte changed (fault_proxy.js, in front of nginx); a browser without
// WebAssembly or without its SIMD instructions; the game stopping (its runtime aborting, an error
// nobody caught). Each ends, within a few seconds (a stall within the loader's watchdog
// and a few seconds), in its Japanese sentence on the page in place of an endless loading
// bar, with a button to reload where reloading can help; and that button, with the fault
// gone, starts the game to its title; while the failure shows, the page holds no game
// another tab could not have. The guard (guard.js) only watches the loader: the
// game starts without it. Every page has a fresh profile of its own (a browser context).
const {check, runBrowserTest, sceneFrames} = require('./support');
const {readSite} = require('./site_version');

const second = 1767225600;
// start.js and guard.js give up on a file that stalls after this long.
const watchdogMs = 10000;
const quickMs = 6000;
// The files the loader downloads itself, with their progress.
const gameFiles = ['tobimeku.js', 'tobimeku.wasm', 'tobimeku.data'];
const phone = {
  width: 390,
  height: 844,
  deviceScaleFactor: 3
};
const desktop = {
  width: 1024,
  height: 768,
  deviceScaleFactor: 1
};

// What the player reads, by what failed (platform/web/site/start.js, guard.js).
const sentences = {
  file: 'トビメクのファイルを読み込めませんでした。',
  server: 'トビメクのファイルをサーバーから受け取れませんでした。',
  cut: '通信が途中で切れたため、トビメクを読み込めませんでした。',
  stall: '通信が止まったため、トビメクを読み込めませんでした。',
  damaged: '届いたファイルが壊れていたため、トビメクを起動できませんでした。',
  crash: 'トビメクが思わぬエラーで止まりました。',
  noWasm: 'このブラウザは WebAssembly に対応していないため、トビメクを遊べません。',
  noSimd: 'このブラウザは WebAssembly の SIMD 命令に対応していないため、トビメクを遊べません。',
};

// Each file of a first visit, by its plain name, and what each fault of it ends in:
// the sentence of that kind, or the game starting all the same.
const files = {
  'guard.js': {404: 'starts', 500: 'starts', cut: 'starts', stall: 'starts', damaged: 'starts'},
  'start.js': {404: 'file', 500: 'file', cut: 'file', stall: 'stall', damaged: 'file'},
  'storage.js': {404: 'file', 500: 'file', cut: 'file', stall: 'stall', damaged: 'file'},
  'tobimeku.css': {404: 'file', 500: 'file', cut: 'file', stall: 'stall', damaged: 'file'},
  'tobimeku.js': {404: 'server', 500: 'server', cut: 'cut', stall: 'stall', damaged: 'damaged'},
  'tobimeku.wasm': {404: 'server', 500: 'server', cut: 'cut', stall: 'stall', damaged: 'damaged'},
  'tobimeku.data': {404: 'server', 500: 'server', cut: 'cut', stall: 'stall', damaged: 'damaged'},
};

// Stand-ins for older browsers, run before the page's scripts.
function withoutWebAssembly() { delete window.WebAssembly; }
function withoutSimd() {
  // Such a browser refuses every module that holds a 128-bit vector (value type 0x7b).
  const validate = WebAssembly.validate;
  WebAssembly.validate = bytes =>
      !new Uint8Array(bytes.buffer || bytes, bytes.byteOffset || 0, bytes.byteLength)
           .includes(0x7b) &&
      validate(bytes);
}

// The game stopping after it started: its runtime aborting, and an error thrown by the
// runtime's own code that nothing catches (a call of a function the game does not have).
function abortTheGame() { setTimeout(abort, 0, 'a test stops the game'); }
function throwUncaught() { setTimeout(Module.ccall, 0, 'tobimeku_no_such_function', null, [], []); }

const cases = [];
for (const [file, outcomes] of Object.entries(files)) {
  for (const [fault, outcome] of Object.entries(outcomes)) {
    cases.push({
      label: `${file}-${fault}`,
      file,
      fault: fault === '404' || fault === '500' ? Number(fault) : fault,
      outcome
    });
  }
}
cases.push({label: 'no-webassembly', before: withoutWebAssembly, outcome: 'noWasm', retry: false});
cases.push({label: 'no-simd', before: withoutSimd, outcome: 'noSimd', retry: false});
cases.push({label: 'abort', afterTitle: abortTheGame, outcome: 'crash'});
cases.push({label: 'uncaught-error', afterTitle: throwUncaught, outcome: 'crash'});

// Where the engine runs no whole tables (engines.js), one row of each outcome: the first
// (guard.js-404, start.js-404, start.js-stall, tobimeku.js-404, tobimeku.js-cut,
// tobimeku.js-damaged, no-webassembly, no-simd, abort), and the row that plays in a
// second tab meanwhile.
function oneOfEachOutcome(all) {
  const seen = new Set();
  return all.filter(c => {
    const first = !seen.has(c.outcome);
    seen.add(c.outcome);
    return first || c.label === otherTabCase;
  });
}
const otherTabCase = 'tobimeku.wasm-500';

// The failure screen, or null while there is none.
function failureScreen(game) {
  return game.page.evaluate(() => {
    const failure = document.getElementById('failure');
    if (!failure || failure.hidden) return null;
    const retry = document.getElementById('failure-retry');
    const loading = document.getElementById('loading');
    return {
      text: document.getElementById('failure-text').textContent,
      detail: document.getElementById('failure-detail').textContent,
      retry: !retry.hidden && retry.getClientRects().length > 0,
      focused: document.activeElement === retry,
      loading: Boolean(loading && !loading.hidden && loading.getClientRects().length),
    };
  });
}

runBrowserTest('load_failures', async (test) => {
  const site = readSite(test.siteFolder);
  const frames = sceneFrames(test, second);
  const server = await test.serve({faults: true});
  const browser = await test.launch();

  for (const testCase of test.engine.offers('wholeTables') ? cases : oneOfEachOutcome(cases)) {
    const {label, file, fault, outcome, before, afterTitle} = testCase;
    const retries = testCase.retry !== false;
    const context = await browser.createBrowserContext();
    const game = await test.newGamePage(context, label, {second, before: before ? [before] : []});
    await game.page.setViewport(desktop);
    if (file) server.fail(`/${site.name(file)}`, fault);

    let started = Date.now();
    // A page whose loader stalls is never parsed to its end: nothing waits for it here.
    game.page.goto(server.url, {waitUntil: 'domcontentloaded', timeout: 0}).catch(() => {});
    if (afterTitle) {
      await game.waitForTitle(frames.title);
      started = Date.now();
      await game.page.evaluate(afterTitle);
    }
    if (outcome === 'starts') {
      await game.waitForTitle(frames.title);
      check(
          await failureScreen(game) === null, `${label}: the game started under a failure screen`);
      server.clear();
      await context.close();
      continue;
    }

    // While a game file hangs, the bar shows what arrived of all three.
    if (fault === 'stall' && gameFiles.includes(file)) {
      const total = gameFiles.reduce((sum, name) => sum + site.files[site.name(name)][0], 0);
      await game.waitFor(`${label}: the loading bar showed no progress`, async () => {
        const bar = await game.page.evaluate(() => {
          const progress = document.getElementById('loading-progress');
          return progress && {max: progress.max, value: progress.value};
        });
        return {
          done: bar && bar.max === total && bar.value > 0 && bar.value < total,
          seen: `a bar at ${JSON.stringify(bar)} of ${total} bytes`
        };
      }, quickMs, 50);
      if (file === 'tobimeku.data') await game.shot('loading');
    }
    const limit = fault === 'stall' ? watchdogMs + quickMs : quickMs;
    const shown = (await game.waitFor(`${label}: the page did not say what failed`, async () => {
                    const screen = await failureScreen(game);
                    return {done: screen !== null, screen, seen: 'no failure screen'};
                  }, limit, 100)).screen;
    check(
        shown.text.startsWith(sentences[outcome]),
        `${label}: the page says "${shown.text}" (${shown.detail}), not "${sentences[outcome]}…"`);
    check(!shown.loading, `${label}: the loading bar is still shown beside "${shown.text}"`);
    check(
        shown.retry === retries && (!retries || shown.focused),
        `${label}: the reload button is ${shown.retry ? '' : 'not '}shown${
            shown.retry && !shown.focused ? ' but not focused' : ''}`);
    if (gameFiles.includes(file)) {
      check(
          shown.detail.includes(site.name(file)),
          `${label}: the detail "${shown.detail}" names no file`);
    }
    console.log(`${label}: "${shown.text}" ${shown.detail ? `(${shown.detail})` : ''} after ${
        ((Date.now() - started) / 1000).toFixed(1)} s`);
    await game.shot('desktop');
    await game.page.setViewport(phone);
    await game.shot('phone');
    await game.page.setViewport(desktop);

    server.clear();
    // A page that failed before its game started holds nothing: another tab plays.
    if (label === otherTabCase) {
      const other = await test.newGamePage(context, `${label}-other-tab`, {second});
      await other.open(server.url);
      await other.waitForTitle(frames.title);
      await other.page.close();
    }
    if (retries) {
      await game.clickToReload('#failure-retry');
      await game.waitForTitle(frames.title);
      check(
          await failureScreen(game) === null,
          `${label}: after the reload the failure screen is still there`);
    }
    await context.close();
  }
}, {limitSeconds: 840});
