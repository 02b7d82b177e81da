'use strict';
// The site's canvas pixel for pixel against the headless backend's frame buffer at the same
// scenes (tests/web/scene_frames.cpp, driven through the same clicks): the title after its
// fade-in, the ranking view, the dealt table at rest, and the table once its first pair is
// taken, which the page painted by small rectangles.
const {
  runBrowserTest,
  dealPairs,
  sceneFrames,
  titleButtons,
  slotRect,
  slotCentre,
  clockRect,
} = require('./support');

const second = 1767225600;

runBrowserTest('scene_pixels', async (test) => {
  const frames = sceneFrames(test, second);
  const [firstPair] = dealPairs(test.buildFolder, second);
  const server = await test.serve();
  const browser = await test.launch();
  const game = await test.newGamePage(browser, 'game', {second});
  await game.open(server.url);

  // The pointer stays off the picture until the first click, as in the headless run.
  await game.waitForTitle(frames.title);
  await game.shot('title');
  await test.expectFrame(game, 'title', frames.title);

  await game.click(...titleButtons.ranking);
  await game.waitForStill();
  await game.shot('ranking');
  await test.expectFrame(game, 'ranking', frames.ranking);

  await game.click(...titleButtons.rankingOk);
  await game.waitForTitle(frames.title);
  await game.click(...titleButtons.start);
  await game.waitForSize(800, 600);
  await game.waitForStill();
  await game.shot('table');
  // Before the first card is turned the clock shows nothing; it is left out all the same.
  await test.expectFrame(game, 'table', frames.table, [clockRect]);

  for (const slot of firstPair) {
    const before = await game.digest(slotRect(slot));
    await game.click(...slotCentre(slot));
    await game.waitFor(
        `card ${slot} did not turn`,
        async () =>
            ({done: (await game.digest(slotRect(slot))) !== before, seen: 'the card as it was'}),
        10000, 50);
  }
  // The clock now counts the page's seconds, the headless frame its virtual ones.
  await game.waitForStill([clockRect]);
  await game.shot('table-pair');
  await test.expectFrame(game, 'table-pair', frames['table-pair'], [clockRect]);
});
