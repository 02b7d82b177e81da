'use strict';
// The page at rest: on the title, with the pointer still, the page's scheduler runs
// nothing for 5 s: no timeout, interval or animation frame, no message through a
// MessageChannel or to the window. (While the presents and the title's fade run, the
// same counters see the game's timers, which shows that they count.)
const {check, runBrowserTest, sceneFrames, sleep} = require('./support');

const second = 1767225600;

runBrowserTest('at_rest', async (test) => {
  const frames = sceneFrames(test, second);
  const server = await test.serve();
  const browser = await test.launch();
  const game = await test.newGamePage(browser, 'game', {second, countScheduler: true});
  await game.open(server.url);
  // The title's fade-in has ended once its picture has been still for a while.
  await game.waitForTitle(frames.title);
  await sleep(2000);
  await game.shot('title');

  const starting = await game.page.evaluate(() => window.tobimekuScheduler.fired.length);
  check(starting > 0, 'the counters saw no timer while the presents and the title ran');
  await game.page.evaluate(() => window.tobimekuScheduler.reset());
  await sleep(5000);
  const fired = await game.page.evaluate(() => window.tobimekuScheduler.fired.slice());
  const list = fired.slice(0, 10).map(f => `${f.kind} (${f.where}) at ${f.at} ms`).join('; ');
  check(
      fired.length === 0,
      `at rest on the title the page ran ${fired.length} callbacks in 5 s: ${list}`);
});
