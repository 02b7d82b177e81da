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
// Not a test: the figures depend on the machine.
//   node bench/web/first_visit.js <site folder> <build folder>
const path = require('path');
const browserTests = path.resolve(__dirname, '../../tests/web/browser');
const {runBrowserTest, dealPairs, sceneFrames, sleep} = require(path.join(browserTests, 'support'));
const {playRankedGame} = require(path.join(browserTests, 'whole_game_play'));

const second = 1767225600;
const names = {kana: 'とびめくたろう', kanji: '山田太郎'};

// Notes when the offline cache takes the page, before the page's scripts run.
function watchOfflineCache() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    window.tobimekuOfflineAt = performance.now();
  });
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
    const page = await game.page.evaluate(() => ({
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
    rows.push({kind, name, bytes, requests: server.served.length, slices: slices.length, titleAt,
               offlineAt: page.offlineAt, shown});
    await browser.close();
    await server.stop();
  }
  for (const row of rows) {
    console.log(`first visit, a whole game and the name "${row.name}" (${row.kind}): ` +
                `${row.bytes} bytes in ${row.requests} requests (${(row.bytes / 1e6).toFixed(2)} MB), ` +
                `${row.slices} of them slices of the font`);
    console.log(`  navigation → title at rest ${row.titleAt.toFixed(0)} ms, → offline copy complete ` +
                `${row.offlineAt === null ? 'never' : `${row.offlineAt.toFixed(0)} ms`}` +
                (row.offlineAt === null ? '' :
                    ` (${(row.offlineAt - row.titleAt).toFixed(0)} ms from the title)`));
    for (const [number, steps] of Object.entries(row.shown)) {
      const took = steps.shown !== undefined && steps.asked !== undefined ?
          `${(steps.shown - steps.asked).toFixed(0)} ms` : 'not shown';
      console.log(`  slice ${number}: asked for → shown in the name field ${took}` +
                  (steps.arrived !== undefined ?
                       ` (arrived after ${(steps.arrived - steps.asked).toFixed(0)} ms)` : ''));
    }
  }
}, {limitSeconds: 600});
