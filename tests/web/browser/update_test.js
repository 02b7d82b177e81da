'use strict';
// A new version arrives whole or not at all. A player has version 1 from a first visit
// (its offline cache controls the page). Version 2 is deployed, whose WebAssembly and data
// differ, but their downloads are cut half-way: the page starts version 1, whole, and so
// it does offline. Once the network lets version 2 through, it arrives in the background
// while version 1 plays, and the next reload starts version 2, which then plays offline
// too. Version 1's cache stays for pages still playing it until version 3 arrives. A slice
// of the font that version 1 fetched (for a stored name) is handed on from version to
// version: with version 1's cache gone, offline, the name is still drawn right.
const fs = require('fs');
const path = require('path');
const {check, runBrowserTest, sceneFrames, titleButtons} = require('./support');
const {sliceTable, firstCharacter, recordWith} = require('./font_slices');
const {readSite, makeVersion, appendWasmSection, pageVersion, workers, waitUntilControlled} =
    require('./site_version');

const second = 1767225600;

// Waits until the page runs `expected`; a page that reloads itself meanwhile is waited for.
async function waitForVersion(game, expected, what) {
  await game.waitFor(what, async () => {
    let version = null;
    try {
      version = await pageVersion(game);
    } catch (error) {
      return {done: false, seen: `a page on its way (${error.message})`};
    }
    return {done: version === expected, seen: `version ${version}`};
  }, 30000, 200);
}

// Waits until the offline cache of `expected` has arrived whole and controls the page.
async function waitForWorker(game, expected, what) {
  await game.waitFor(what, async () => {
    const now = await workers(game);
    return {done: now.version === expected, seen: JSON.stringify(now)};
  }, 60000, 250);
}

// The caches of this copy of the site, by version.
async function cachedVersions(game) {
  return (await workers(game))
      .caches.filter(name => name.startsWith('tobimeku '))
      .map(name => name.split(' ')[1])
      .sort();
}

runBrowserTest('update', async (test) => {
  const first = readSite(test.siteFolder);
  const next = makeVersion(test, folder => {
    appendWasmSection(path.join(folder, 'tobimeku.wasm'), 'tobimeku-test', 'version 2');
    fs.appendFileSync(path.join(folder, 'tobimeku.data'), 'version 2');
  });
  for (const file of ['tobimeku.wasm', 'tobimeku.data']) {
    check(next.name(file) !== first.name(file), `version 2 kept version 1's ${first.name(file)}`);
  }
  check(next.version !== first.version, 'version 2 has version 1\'s version');
  const frames = sceneFrames(test, second);
  const server = await test.serve({faults: true});
  const browser = await test.launch();
  const game = await test.newGamePage(browser, 'game', {second});

  await game.open(server.url);
  await game.waitForTitle(frames.title);
  await waitForVersion(game, first.version, 'the first visit does not run version 1');
  await waitUntilControlled(game);
  await game.shot('version-1');

  // A stored name whose kanji version 1 fetches a slice for, as its ranking is shown.
  const record = recordWith(test, [firstCharacter(sliceTable(test)[9])]);
  const ranking = sceneFrames(test, second, record).ranking;
  const showRanking = async (stage) => {
    await game.click(...titleButtons.ranking);
    await game.waitForStill();
    await game.shot(stage);
    await test.expectFrame(game, stage, ranking);
  };
  await game.storeFiles({'record.rck': fs.readFileSync(record)});
  await game.reload();
  await game.waitForTitle(frames.title);
  await showRanking('ranking-version-1');
  await game.reload();
  await game.waitForTitle(frames.title);

  // Version 2 deployed; whichever of its big files the update asks for first is cut.
  server.deploy(next.folder);
  for (const file of ['tobimeku.wasm', 'tobimeku.data']) server.fail(`/${next.name(file)}`, 'cut');
  await game.reload();
  await game.waitForTitle(frames.title);
  await waitForVersion(
      game, first.version, 'with version 2 cut short the page does not run version 1');
  await game.waitFor('the update to version 2 was not tried and cut', async () => {
    const now = await workers(game);
    return {
      done: server.faulted.length > 0 && !now.installing && !now.waiting,
      seen: `cut ${JSON.stringify(server.faulted)}, workers ${JSON.stringify(now)}`
    };
  }, 60000, 250);
  const afterCut = await workers(game);
  check(
      afterCut.version === first.version,
      `after the cut update the page is controlled by version ${afterCut.version}`);
  await game.shot('version-1-after-a-cut-update');

  server.setOffline(true);
  await game.reload();
  await game.waitForTitle(frames.title);
  await waitForVersion(
      game, first.version, 'offline after the cut update the page does not run version 1');
  await game.shot('version-1-offline');

  // The network lets version 2 through: it arrives while version 1 plays ...
  server.setOffline(false);
  server.clear();
  await game.reload();
  await game.waitForTitle(frames.title);
  await waitForWorker(game, next.version, 'version 2 did not arrive whole');
  // ... and runs from the next reload on.
  await game.reload();
  await waitForVersion(game, next.version, 'the reload after version 2 arrived does not run it');
  await game.waitForTitle(frames.title);
  await game.shot('version-2');
  let kept = await cachedVersions(game);
  check(
      JSON.stringify(kept) === JSON.stringify([first.version, next.version].sort()),
      `with version 2 running the caches hold versions ${kept.join(', ')}`);

  server.setOffline(true);
  await game.reload();
  await game.waitForTitle(frames.title);
  await waitForVersion(game, next.version, 'offline the page does not run version 2');
  await game.shot('version-2-offline');

  // Version 3: version 1's cache goes, version 2's stays for its pages.
  const third = makeVersion(test, folder => {
    appendWasmSection(path.join(folder, 'tobimeku.wasm'), 'tobimeku-test', 'version 3');
  });
  server.deploy(third.folder);
  server.setOffline(false);
  await game.reload();
  await game.waitForTitle(frames.title);
  await waitForWorker(game, third.version, 'version 3 did not arrive whole');
  await game.reload();
  await waitForVersion(game, third.version, 'the reload after version 3 arrived does not run it');
  await game.waitForTitle(frames.title);
  kept = await cachedVersions(game);
  check(
      JSON.stringify(kept) === JSON.stringify([next.version, third.version].sort()),
      `with version 3 running the caches hold versions ${kept.join(', ')}`);

  server.setOffline(true);
  await game.reload();
  await game.waitForTitle(frames.title);
  await showRanking('ranking-version-3-offline');
});
