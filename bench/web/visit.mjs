// A player's first visit for bench/web/figures.mjs: the site served by nginx with the
// shipped configuration, a fresh browser profile, the page's calendar frozen so that the
// table it deals is known (tobimeku_deal_pairs of the build), a whole game played with real
// clicks and a name put in as an input method commits it; what nginx sent for the whole
// visit, the page's background fetches and the offline cache's included, once nothing more
// is asked for; when the offline copy became the page's (its worker took the page over,
// which it does once every file of the version is in), counted from the title; and that
// the game then starts with the server gone.
import {createRequire} from 'node:module';
import path from 'node:path';

import {GamePage, launch, root, serveSite, sleep, waitFor, waitUntilBrowserIdle} from './figures_browser.mjs';

const testsRequire = createRequire(path.join(root, 'tests/web/package.json'));
const {dealPairs, freezeCalendar, resultOk, slotCentre, slotRect, titleButtons} =
    testsRequire('./browser/support.js');

// Any fixed second deals a known table: 2026-01-01 00:00:00 UTC, as the browser tests.
const second = 1767225600;
// Names of four characters a game's record holds: kana, which the first download draws,
// and kanji that no text of the game uses.
export const names = {kana: 'とびめく', kanji: '鷹野雫'};
// Nothing more asked of the server for this long ends a visit.
const quietMs = 3000;

// Marks when the offline copy takes the page over (the worker claims it once the version
// is whole in its cache, sw.js).
function markOfflineReady() {
  if (!navigator.serviceWorker) return;
  navigator.serviceWorker.addEventListener('controllerchange', () => performance.mark('figures-offline-ready'),
                                           {once: true});
}

function areaDigest(page, {x, y, width, height}) {
  return page.evaluate((x, y, width, height) => {
    const canvas = document.querySelector('.client canvas.picture');
    const data = new Uint32Array(canvas.getContext('2d').getImageData(x, y, width, height).data.buffer);
    let hash = 0x811C9DC5;
    for (let i = 0; i < data.length; ++i) hash = Math.imul(hash ^ data[i], 0x01000193);
    return hash;
  }, x, y, width, height);
}

// The slices of the font the page fetched (Resource Timing), each with the time from its
// fetch to the page's mark "tobimeku-slice-drawn <its path>" when the page leaves one
// once the glyphs it brought are drawn.
function slicesDrawn() {
  const drawn = name => performance.getEntriesByName(`tobimeku-slice-drawn ${name}`)[0]?.startTime ?? null;
  return performance.getEntriesByType('resource')
      .filter(e => /\/fonts\/slices\//.test(e.name))
      .map(e => {
        const name = new URL(e.name).pathname.replace(/^.*\/fonts\//, 'fonts/');
        const at = drawn(name);
        return {name, fetched: e.responseEnd - e.startTime, drawn: at === null ? null : at - e.startTime};
      });
}

const mark = (page, name) => page.evaluate(n => performance.getEntriesByName(n)[0]?.startTime ?? null, name);

// Every pair of the frozen second's table, card by card, each seen to turn before the
// next click; then the name committed into the ranking's field and confirmed.
async function playWholeGame(game, pairs, name) {
  await game.pointAt(...titleButtons.start);
  await game.waitForStill(800, 600, 1200);
  for (const pair of pairs) {
    for (const slot of pair) {
      const before = await areaDigest(game.page, slotRect(slot));
      await game.pointAt(...slotCentre(slot));
      await waitFor(`card ${slot} did not turn`, async () => (await areaDigest(game.page, slotRect(slot))) !== before,
                    10000, 50);
    }
  }
  const field = await waitFor('no name field after the last pair', () => game.page.$('input.name-field'), 15000);
  // The field holds the game's prompt, which the name replaces.
  await field.click();
  await game.page.keyboard.down('Control');
  await game.page.keyboard.press('KeyA');
  await game.page.keyboard.up('Control');
  const input = await game.page.createCDPSession();
  await input.send('Input.imeSetComposition', {text: name, selectionStart: name.length, selectionEnd: name.length});
  await input.send('Input.insertText', {text: name});
  const typed = await game.page.$eval('input.name-field', f => f.value);
  if (typed !== name) throw new Error(`the name field holds "${typed}", not "${name}"`);
  await game.pointAt(...resultOk);
  await game.waitForBox('コンティニュー');
}

// Waits until nginx has been asked nothing for quietMs (at most limitMs).
async function waitForQuiet(server, limitMs) {
  const end = Date.now() + limitMs;
  let count = server.served().length;
  let since = Date.now();
  while (Date.now() - since < quietMs && Date.now() < end) {
    await sleep(250);
    if (server.served().length !== count) {
      count = server.served().length;
      since = Date.now();
    }
  }
}

// One first visit. With `network` (DevTools' emulation, as figures.mjs throttles), the
// page and the offline cache's worker go over it; with `play`, a whole game is played
// with that name. What nginx sent, the title and the offline copy on the page's clock,
// and whether the game started again offline.
export async function firstVisit(site, build, {name = names.kana, network = null, play = true} = {}) {
  const pairs = dealPairs(build, second);
  const server = await serveSite(site);
  const browser = await launch();
  let stopped = false;
  try {
    await waitUntilBrowserIdle(browser);
    if (network) {
      browser.on('targetcreated', async target => {
        if (target.type() !== 'service_worker') return;
        const session = await target.createCDPSession().catch(() => null);
        await session?.send('Network.enable');
        await session?.send('Network.emulateNetworkConditions', {
          offline: false, latency: network.latency, downloadThroughput: network.download,
          uploadThroughput: network.upload,
        });
      });
    }
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(freezeCalendar, second * 1000);
    await page.evaluateOnNewDocument(markOfflineReady);
    const game = new GamePage(page);
    await game.watchNextDocument();
    if (network) await page.emulateNetworkConditions(network);
    await page.goto(server.url, {waitUntil: 'load', timeout: 120000});
    const {title} = await game.waitForTitle(1500, network ? 180000 : 90000);
    if (play) await playWholeGame(game, pairs, name);
    const offline = await waitFor('the offline copy never took the page over', () => mark(page, 'figures-offline-ready'),
                                  network ? 300000 : 60000, 100);
    await waitForQuiet(server, network ? 120000 : 30000);
    const slices = await page.evaluate(slicesDrawn);
    const served = server.served();
    const bytes = served.reduce((sum, line) => sum + Number(line.split(' ')[3]), 0);
    // The server gone, the game starts again from the offline copy.
    await server.stop();
    stopped = true;
    if (network) await page.emulateNetworkConditions(null);
    await page.reload({waitUntil: 'load'});
    await game.waitForTitle(1500, 60000);
    return {title, offline, bytes, requests: served.length, served, slices};
  } finally {
    await browser.close();
    if (!stopped) await server.stop();
  }
}
