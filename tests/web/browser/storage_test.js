'use strict';
// The ranking in the browser's storage when that storage fails. For each failure the game
// still plays to its title, the page says once that the ranking is not kept, and nothing
// the game does afterwards (a ranking view, the end through the menu with its last save)
// changes what the storage held before: a page that opens later finds the same files. And
// a ranking the site's first version stored is found.
const {check, runBrowserTest, sceneFrames, titleButtons, playerFolder} = require('./support');

const second = 1767225600;

// What the storage holds before the failing visit: a ranking file (its bytes need not be a
// ranking: the game keeps a foreign file aside rather than writing over it) and a file the
// game never names.
const before = {
  'record.rck': Buffer.from('a ranking from an earlier visit\n'),
  'kept-beside': Buffer.from([0, 1, 2, 3]),
};

// Run in the page before its own scripts.
function failOpening() {
  IDBFactory.prototype.open = function() {
    const request = new EventTarget();
    request.error = new DOMException('The storage refuses this page.', 'InvalidStateError');
    setTimeout(() => {
      const event = new Event('error');
      request.dispatchEvent(event);
      if (typeof request.onerror === 'function') request.onerror(event);
    }, 0);
    return request;
  };
}
// A full storage aborts the write's transaction when it commits. (The DevTools protocol's
// quota override does not reach storage the origin has already opened.)
function abortWrites() {
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function(...args) {
    const request = put.apply(this, args);
    const transaction = this.transaction;
    request.addEventListener('success', () => transaction.abort());
    return request;
  };
}
function noIndexedDb() {
  Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});
}

const failures = [
  {name: 'opening the storage fails', before: [failOpening]},
  {name: 'the browser has no IndexedDB', before: [noIndexedDb]},
  // The storage opens and reads, but holds no room for more: the write at the game's end
  // fails whole.
  {name: 'the storage is full', before: [abortWrites], noticeAt: 'end'},
  // An entry the game's page never writes: the folder cannot be read whole, so it is not
  // written back either.
  {name: 'a stored entry is not a file', unreadable: true},
];

async function ended(game) {
  await game.waitFor('the page did not say the game has ended', async () => {
    const text = await game.endedText();
    return {done: text === 'ゲームを終了しました', seen: text ? `"${text}"` : 'no ended screen'};
  }, 20000);
}

function notices(game) {
  return game.page.$$eval('.storage-notice', all => all.map(n => n.textContent));
}

runBrowserTest('storage', async (test) => {
  const frames = sceneFrames(test, second);
  const server = await test.serve();
  for (const failure of failures) {
    const label = failure.name;
    const browser = await test.launch();
    const setUp = await test.newGamePage(browser, 'set-up', {second});
    await setUp.open(server.url);
    await setUp.waitForTitle(frames.title);
    await setUp.storeFiles(before);
    if (failure.unreadable) {
      await setUp.page.evaluate(() => new Promise((resolve, reject) => {
        const request = indexedDB.open('tobimeku ' + new URL('.', location.href).pathname, 1);
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
          const transaction = request.result.transaction('files', 'readwrite');
          transaction.objectStore('files').put('not the bytes of a file', 'odd');
          transaction.oncomplete = () => resolve();
        };
      }));
    }
    await setUp.page.close();

    const game = await test.newGamePage(browser, 'failing', {second, before: failure.before || []});
    await game.open(server.url);
    await game.waitForTitle(frames.title);
    if (failure.noticeAt !== 'end') {
      const said = await notices(game);
      check(said.length === 1, `${label}: the page shows ${said.length} notices at the title`);
      check(said[0].includes('ランキング'), `${label}: the notice says "${said[0]}"`);
      await game.shot(`${label}-notice`);
    }
    // The game plays on: its ranking view opens and closes, then it ends with its save.
    await game.click(...titleButtons.ranking);
    await game.waitForStill();
    await game.click(...titleButtons.rankingOk);
    await game.waitForTitle(frames.title);
    await game.chooseMenu('ゲーム(G)', '終了(Q)');
    await game.waitForBox('トビメク', '終了しますか？');
    await game.page.keyboard.press('y');
    await ended(game);
    const said = await notices(game);
    check(said.length === 1, `${label}: the page shows ${said.length} notices at the end`);

    // A page opened afterwards, with the storage working, finds what was there before.
    const later = await test.newGamePage(browser, 'later', {second});
    await later.open(server.url);
    await later.waitForTitle(frames.title);
    for (const [name, bytes] of Object.entries(before)) {
      const stored = await later.storedFile(name);
      check(
          stored && stored.equals(bytes),
          `${label}: the storage's ${name} changed: it now holds ` +
              (stored ? `${stored.length} other bytes` : 'nothing'));
    }
    await browser.close();
  }

  // A ranking the site's first version stored, in a database named after the player's
  // folder, is the player's folder on the first visit of this version.
  const browser = await test.launch();
  const setUp = await browser.newPage();
  await setUp.goto(`${server.url}LICENSE.txt`);
  await setUp.evaluate((folder, bytes) => new Promise((resolve, reject) => {
    const request = indexedDB.open(folder, 1);
    request.onupgradeneeded = () => request.result.createObjectStore('FILE_DATA');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const transaction = request.result.transaction('FILE_DATA', 'readwrite');
      transaction.objectStore('FILE_DATA').put(
          {contents: new Uint8Array(bytes), timestamp: Date.now(), mode: 33206},
          `${folder}/record.rck`);
      transaction.oncomplete = () => {
        request.result.close();
        resolve();
      };
    };
  }), playerFolder, [...before['record.rck']]);
  await setUp.close();
  const game = await test.newGamePage(browser, 'earlier-version', {second});
  await game.open(server.url);
  await game.waitForTitle(frames.title);
  const found = await game.page.evaluate(
      folder => Array.from(Module.FS.readFile(`${folder}/record.rck`)), playerFolder);
  check(
      Buffer.from(found).equals(before['record.rck']),
      `the first version's ranking came as ${found.length} other bytes`);
  await browser.close();
});