'use strict';
// Figures of a first visit that plays a whole game, for bench/web_figures.sh: for a name of
// kana and one of kanji, each in a fresh browser profile over the loopback, the site
// served by nginx with the shipped configuration (the browser tests' harness:
// tests/web/browser/support.js):
//   bytes       every body nginx sent during the visit (the offline cache's downloads and
//               the font's slices included), until the continue question and the network
//               quiet for two seconds
//   offline     on the page's clock from the navigation: the title at rest (as the harness
//               saw it, within a quarter second) and the offline copy complete (the worker
//               took the page: controllerchange)
//   slices      for each slice the name needed, from the page asking for it to the frame
//               that shows it in the name field (the marks of platform/web/web_font.js)
// and, in Chromium, one more first visit to the title over DevTools' emulated network
// (1.6 Mbit/s down, 150 ms latency, the offline cache's worker slowed too, as
// bench/web/figures.mjs slows it): until the offline copy is complete.
// With TOBIMEKU_FIGURES_SUMMARY naming a file, the headline figures are added to it as
// bench/web/figures.mjs adds its own (visitKanaBytes, visitKanjiBytes, offlineAfterTitle,
// slowOffline, sliceShown: the slowest slice). Not a test: the figures depend on the machine.
//   node bench/web/first_visit.js <site folder> <build folder>
const fs = require('fs');
const path = require('path');
const browserTests = path.resolve(__dirname, '../../tests/web/browser');
const {runBrowserTest, dealPairs, sceneFrames, sleep} = require(path.join(browserTests, 'support'));
const {playRankedGame} = require(path.join(browserTests, 'whole_game_play'));
const {slowWorkers} = require('./slow_workers');

const second = 1767225600;
const names = {
  kana: 'とびめくたろう',
  kanji: '山田太郎'
};

// Notes when the offline cache takes the page, before the page's scripts run.
function watchOfflineCache() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    window.tobimekuOfflineAt = performance.now();
  });
}

const slowNetwork = {
  download: 1.6e6 / 8,
  upload: 750e3 / 8,
  latency: 150
};

function record(key, value) {
  const file = process.env.TOBIMEKU_FIGURES_SUMMARY;
  if (file && Number.isFinite(value)) fs.appendFileSync(file, `${JSON.stringify({key, value})}\n`);
}

async function quietFor(server, ms) {
  let count = -1;
  while (server.served.length !== count) {
    count = server.served.length;
    await sleep(ms);
  }
}

runBrowserTest('first_visit', async (test) => {
  const pairs = dealPairs(test.buildFolder, second);
  const frames = sceneFrames(test, second);
  const rows = [];
  for (const [kind, name] of Object.entries(names)) {
    const server = await test.serve();
    const browser = await test.launch();
    const game = await test.newGamePage(browser, kind, {second, before: [watchOfflineCache]});
    await game.open(server.url);
    await game.waitForTitle(frames.title);
    const titleAt = await game.page.evaluate(() => performance.now());
    await playRankedGame(game, pairs, name);
    await quietFor(server, 2000);
    const page =
        await game.page.evaluate(() => ({
                                   offlineAt: window.tobimekuOfflineAt ?? null,
                                   marks: performance.getEntriesByType('mark')
                                              .filter(m => m.name.startsWith('tobimeku-slice-'))
                                              .map(m => [m.name, m.startTime]),
                                 }));
    const bytes = server.served.reduce((sum, line) => sum + Number(line.split(' ')[3] || 0), 0);
    const slices = server.served.filter(line => line.includes('/fonts/slices/'));
    const shown = {};
    for (const [mark, at] of page.marks) {
      const [, step, number] = /^tobimeku-slice-(\w+) (\d+)$/.exec(mark);
      (shown[number] = shown[number] || {})[step] = at;
    }
    rows.push({
      kind,
      name,
      bytes,
      requests: server.served.length,
      slices: slices.length,
      titleAt,
      offlineAt: page.offlineAt,
      shown
    });
    await browser.close();
    await server.stop();
  }
  if (test.engine.name === 'chromium') {
    const server = await test.serve();
    const browser = await test.launch();
    slowWorkers(browser, slowNetwork, outcome => {
      if (outcome !== 'slowed') console.log(`the offline cache's worker was ${outcome}`);
    });
    const game = await test.newGamePage(browser, 'slow', {second, before: [watchOfflineCache]});
    await game.page.emulateNetworkConditions(slowNetwork);
    await game.open(server.url);
    await game.waitForTitle(frames.title, 180000);
    const titleAt = await game.page.evaluate(() => performance.now());
    await game.waitFor('the offline copy was not complete within two minutes', async () => {
      const at = await game.page.evaluate(() => window.tobimekuOfflineAt ?? null);
      return {done: at !== null, at, seen: 'no controllerchange'};
    }, 120000, 250);
    const offlineAt = await game.page.evaluate(() => window.tobimekuOfflineAt);
    const bytes = server.served.reduce((sum, line) => sum + Number(line.split(' ')[3] || 0), 0);
    record('slowOffline', offlineAt);
    console.log(
        `first visit to the title over ${slowNetwork.download * 8 / 1e6} Mbit/s and ` +
        `${slowNetwork.latency} ms: title at rest ${
            titleAt.toFixed(0)} ms, offline copy complete ` +
        `${offlineAt.toFixed(0)} ms after the navigation; ${bytes} bytes served`);
    await browser.close();
    await server.stop();
  }
  for (const row of rows) {
    record(row.kind === 'kana' ? 'visitKanaBytes' : 'visitKanjiBytes', row.bytes);
    if (row.kind === 'kana' && row.offlineAt !== null)
      record('offlineAfterTitle', row.offlineAt - row.titleAt);
    const shownMs = Object.values(row.shown).map(s => s.shown - s.asked).filter(Number.isFinite);
    if (shownMs.length) record('sliceShown', Math.max(...shownMs));
    console.log(
        `first visit, a whole game and the name "${row.name}" (${row.kind}): ` +
        `${row.bytes} bytes in ${row.requests} requests (${(row.bytes / 1e6).toFixed(2)} MB), ` +
        `${row.slices} of them slices of the font`);
    console.log(
        `  navigation → title at rest ${row.titleAt.toFixed(0)} ms, → offline copy complete ` +
        `${row.offlineAt === null ? 'never' : `${row.offlineAt.toFixed(0)} ms`}` +
        (row.offlineAt === null ?
             '' :
             ` (${(row.offlineAt - row.titleAt).toFixed(0)} ms from the title)`));
    for (const [number, steps] of Object.entries(row.shown)) {
      const took = steps.shown !== undefined && steps.asked !== undefined ?
          `${(steps.shown - steps.asked).toFixed(0)} ms` :
          'not shown';
      console.log(
          `  slice ${number}: asked for → shown in the name field ${took}` +
          (steps.arrived !== undefined ?
               ` (arrived after ${(steps.arrived - steps.asked).toFixed(0)} ms)` :
               ''));
    }
  }
}, {limitSeconds: 600});
