'use strict';
// One game at a time across the tabs of a browser: a second tab of the site refuses to run
// the game and says that it is open in another tab, while the first plays on; what the
// first tab stored while the second was opening stays stored; once the first tab's game
// has ended (終了, the tab still open), the second's button opens the game there.
const {check, runBrowserTest, sceneFrames, comparePictures, titleButtons, playerFolder} =
    require('./support');

const second = 1767225600;

// Holds the page's request for the game's lock until the test lets it go, as a slow tab
// would be held. Only the tab's first page is held; its reloads ask at once.
function holdGameLock() {
  if (sessionStorage.getItem('tobimeku-lock-held')) return;
  sessionStorage.setItem('tobimeku-lock-held', 'yes');
  const request = navigator.locks.request.bind(navigator.locks);
  let letGo;
  const released = new Promise(resolve => {
    letGo = resolve;
  });
  window.tobimekuLock = {asked: false, letGo};
  navigator.locks.request = function(...args) {
    window.tobimekuLock.asked = true;
    return released.then(() => request(...args));
  };
}

runBrowserTest('second_tab', async (test) => {
  const frames = sceneFrames(test, second);
  const server = await test.serve();
  const browser = await test.launch();
  const first = await test.newGamePage(browser, 'first', {second});
  await first.open(server.url);
  await first.waitForTitle(frames.title);

  const other = await test.newGamePage(browser, 'second', {second, before: [holdGameLock]});
  await other.open(server.url);
  await other.waitFor(
      'the second tab never asked for the game',
      async () =>
          ({done: await other.page.evaluate(() => window.tobimekuLock.asked), seen: 'no request'}),
      30000);

  // Meanwhile the first tab stores a file in the player's folder.
  await first.page.evaluate(folder => {
    Module.FS.writeFile(`${folder}/stored-by-the-first-tab`, 'kept');
  }, playerFolder);
  // A move over the picture is an input: the game's loop runs and stores the folder.
  await first.page.mouse.move(...await first.pagePoint(10, 10));
  await first.waitUntilStored('stored-by-the-first-tab');
  await other.page.evaluate(() => window.tobimekuLock.letGo());

  await other.waitFor('the second tab did not refuse the game', async () => {
    const ended = await other.endedText();
    return {
      done: ended !== null,
      ended,
      seen: (await other.canvasSize()) ? 'a game canvas' : 'nothing'
    };
  }, 30000);
  await other.shot('refused');
  const ended = await other.endedText();
  check(ended === 'トビメクはほかのタブで開いています。', `the second tab says "${ended}"`);
  check(!(await other.canvasSize()), 'the second tab shows a game canvas beside its refusal');
  const again = await other.page.$eval('section.ended button', b => b.textContent);
  check(again === 'このタブで開き直す', `the second tab's button says "${again}"`);
  // The refused tab wrote its older copy of the folder nowhere.
  const kept = await first.storedFile('stored-by-the-first-tab');
  check(
      kept && kept.toString() === 'kept',
      'the file the first tab stored is gone from the browser\'s storage after the second ' +
          'tab was refused');

  // The first tab plays on: its ranking view opens and closes.
  await first.page.bringToFront();
  check(await first.endedText() === null, 'the first tab ended too');
  await first.click(...titleButtons.ranking);
  await first.waitForStill();
  check(
      comparePictures(await first.picture(), frames.ranking).count === 0,
      'the first tab did not open its ranking view after the second tab was refused');
  await first.shot('still-playing');
  await first.click(...titleButtons.rankingOk);
  await first.waitForTitle(frames.title);

  // Once the first tab's game has ended, the second may have the game.
  await first.chooseMenu('ゲーム(G)', '終了(Q)');
  await first.waitForBox('トビメク', '終了しますか？');
  await first.page.keyboard.press('y');
  await first.waitFor('the first tab did not end its game', async () => {
    const text = await first.endedText();
    return {done: text === 'ゲームを終了しました', seen: text ? `"${text}"` : 'no ended screen'};
  });
  await other.page.bringToFront();
  await other.clickToReload('section.ended button');
  await other.waitForTitle(frames.title);
  await other.shot('opened-after-the-first-ended');

  // Where the browser has no Web Locks (a site on plain http), the tabs ask one another:
  // still one game at a time.
  const lockless = await test.launch();
  const withoutLocks = () => delete Navigator.prototype.locks;
  const playing = await test.newGamePage(lockless, 'lockless-first', {second, before: [withoutLocks]});
  await playing.open(server.url);
  await playing.waitForTitle(frames.title);
  check(await playing.page.evaluate(() => !navigator.locks), 'the page still has Web Locks');
  const asking = await test.newGamePage(lockless, 'lockless-second', {second, before: [withoutLocks]});
  await asking.open(server.url);
  await asking.waitFor('the second tab without Web Locks did not refuse the game', async () => {
    const text = await asking.endedText();
    return {done: text === 'トビメクはほかのタブで開いています。', seen: text ? `"${text}"` : 'no refusal'};
  });
  await asking.shot('lockless-refused');
});
