'use strict';
// What assistive technology is told, checked by axe-core (pinned in tests/web/package.json)
// in the page itself: at the loading screen (the game's data held back by the proxy), the
// title, the table, an open message box (the version box from the menu bar) and the name
// entry, each at a desktop's size and a phone's. No rule may be broken.
const fs = require('fs');
const path = require('path');
const {
  check,
  runBrowserTest,
  dealPairs,
  sceneFrames,
  titleButtons,
  phoneViewports,
  slotRect,
  slotCentre,
} = require('./support');
const {readSite} = require('./site_version');

const second = 1767225600;
const desktop = {width: 1024, height: 768, deviceScaleFactor: 1};
const phone = {width: phoneViewports.portrait.width, height: phoneViewports.portrait.height,
               deviceScaleFactor: 1};
const axeSource = fs.readFileSync(
    path.join(path.dirname(require.resolve('axe-core', {paths: [path.resolve(__dirname, '..')]})),
              'axe.min.js'),
    'utf8');

// The rules axe-core breaks on the page, each with its first few places.
async function violations(game) {
  const present = await game.page.evaluate(() => typeof window.axe === 'object');
  if (!present) await game.page.evaluate(axeSource);
  return game.page.evaluate(async () => {
    const result = await window.axe.run(document, {resultTypes: ['violations']});
    return result.violations.map(v => `${v.id} (${v.impact}): ${v.help} at ${
        v.nodes.slice(0, 3).map(n => n.target.join(' ')).join(', ')}`);
  });
}

// Checks the stage at both sizes; the page ends at the desktop's.
async function expectAccessible(game, stage) {
  for (const [size, viewport] of [['desktop', desktop], ['phone', phone]]) {
    await game.page.setViewport(viewport);
    await game.waitForStill();
    const broken = await violations(game);
    await game.shot(`${stage}-${size}`);
    const width = await game.page.evaluate(() => innerWidth);
    check(
        broken.length === 0,
        `${stage} at ${width} pixels wide breaks ${broken.length} rules: ${broken.join('; ')}`);
  }
  await game.page.setViewport(desktop);
}

async function turnCard(game, slot) {
  const before = await game.digest(slotRect(slot));
  await game.click(...slotCentre(slot));
  await game.waitFor(`card ${slot} did not turn`, async () => {
    const now = await game.digest(slotRect(slot));
    return {done: now !== before, seen: 'the card as it was'};
  }, 10000, 50);
}

runBrowserTest('accessibility', async (test) => {
  const site = readSite(test.siteFolder);
  const pairs = dealPairs(test.buildFolder, second);
  const frames = sceneFrames(test, second);
  const server = await test.serve({faults: true});
  const browser = await test.launch();

  // The loading screen, held there: the game's data stalls.
  const loadingContext = await browser.createBrowserContext();
  const loading = await test.newGamePage(loadingContext, 'loading', {second});
  server.fail(`/${site.name('tobimeku.data')}`, 'stall');
  await loading.open(server.url);
  await loading.waitFor('no loading screen', async () => {
    const shown = await loading.page.evaluate(() => {
      const section = document.getElementById('loading');
      return Boolean(section && !section.hidden && section.getClientRects().length);
    });
    return {done: shown, seen: 'no loading screen'};
  }, 10000);
  for (const [size, viewport] of [['desktop', desktop], ['phone', phone]]) {
    await loading.page.setViewport(viewport);
    const broken = await violations(loading);
    await loading.shot(`loading-${size}`);
    check(broken.length === 0, `the loading screen (${size}) breaks: ${broken.join('; ')}`);
  }
  await loadingContext.close();
  server.clear();

  const game = await test.newGamePage(browser, 'game', {second});
  await game.page.setViewport(desktop);
  await game.open(server.url);
  await game.waitForTitle(frames.title);
  await expectAccessible(game, 'title');

  await game.chooseMenu('ヘルプ(H)', 'バージョン情報(V)');
  await game.waitFor('no version box', async () => {
    const box = await game.box();
    return {done: box !== null, seen: 'no box'};
  }, 10000);
  await expectAccessible(game, 'box');
  await game.clickBoxButton('OK');
  await game.waitForNoBox();

  await game.click(...titleButtons.start);
  await game.waitForSize(800, 600);
  await expectAccessible(game, 'table');

  for (const pair of pairs) {
    for (const slot of pair) await turnCard(game, slot);
  }
  await game.waitFor('no name field after the last pair', async () => {
    const there = await game.page.evaluate(() => Boolean(document.querySelector('input.name-field')));
    return {done: there, seen: 'no field'};
  }, 15000);
  await expectAccessible(game, 'name-entry');
});
