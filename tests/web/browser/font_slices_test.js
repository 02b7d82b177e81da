'use strict';
// The slices of the font (scripts/game-font.py): the first visit plays to its title and the
// offline cache completes without fetching a single slice; then stored rankings whose names
// hold a character of every slice are each drawn in the ranking view exactly as the
// headless backend draws them with the whole face, each slice fetched once as the names
// need it, and the page's own face (its menus, boxes and name field) takes each slice the
// game fetched; and with the server gone, a reload draws them again from the offline cache.
const fs = require('fs');
const {check, runBrowserTest, sceneFrames, titleButtons} = require('./support');
const {waitUntilControlled} = require('./site_version');
const {sliceTable, slicedNames, recordWith, sliceRequests} = require('./font_slices');

const second = 1767225600;

runBrowserTest('font_slices', async (test) => {
  const names = slicedNames(test);
  const records = [];
  for (let first = 0; first < names.length; first += 5) {
    const file = recordWith(test, names.slice(first, first + 5));
    records.push({file, frames: sceneFrames(test, second, file)});
  }
  const frames = records[0].frames;
  const server = await test.serve();
  const browser = await test.launch();
  const game = await test.newGamePage(browser, 'game', {second});
  await game.open(server.url);
  await game.waitForTitle(frames.title);
  await waitUntilControlled(game);
  check(
      sliceRequests(server).length === 0,
      `the first visit fetched slices: ${sliceRequests(server).join(', ')}`);

  const showRanking = async (record, stage) => {
    await game.storeFiles({'record.rck': fs.readFileSync(record.file)});
    await game.reload();
    await game.waitForTitle(frames.title);
    await game.click(...titleButtons.ranking);
    await game.waitForStill();
    await game.shot(stage);
    await test.expectFrame(game, stage, record.frames.ranking);
  };
  for (const [index, record] of records.entries()) {
    await showRanking(record, `ranking-${index + 1}`);
    const wanted = new Set(names.slice(5 * index, 5 * index + 5).join(''));
    await game.waitFor('the page\'s face lacks slices the names needed', async () => {
      const faces = await game.page.evaluate(
          () => [...document.fonts]
                    .filter(
                        f => f.family.replace(/"/g, '') === 'TobimekuGothic' &&
                            f.status === 'loaded')
                    .length);
      // The part, and one slice a character.
      return {done: faces === 1 + wanted.size, seen: `${faces} faces for ${wanted.size} slices`};
    }, 5000);
  }
  const fetched = sliceRequests(server);
  const slices = new Set(fetched.map(line => line.split(' ')[1]));
  check(
      fetched.length === slices.size, `a slice was fetched more than once: ${fetched.join(', ')}`);
  const sliceCount = sliceTable(test).length;
  check(
      slices.size === sliceCount,
      `${slices.size} slices were fetched for names from all ${sliceCount}`);

  await server.stop();
  for (const [index, record] of records.entries()) {
    await showRanking(record, `offline-ranking-${index + 1}`);
  }
});
