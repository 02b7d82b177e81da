'use strict';
// A damaged ranking file in the browser's storage: the game still starts, with the empty
// ranking and without a word (a foreign file counts as no ranking), and leaves the file as
// it is while it only reads it. At its next save (here the
// one when the game ends through the menu) it keeps the damaged file aside under
// record.rck.bad instead of writing over it, and after a reload the damaged bytes are still
// there under that name beside the new record file.
const fs = require('fs');
const path = require('path');
const {
  check, runBrowserTest, sceneFrames, comparePictures, describeDifference, titleButtons,
} = require('./support');

const second = 1767225600;
// Not a record file: neither its header nor its scrambling, and a NUL in the middle.
const damaged = Buffer.concat([
  Buffer.from('this is no ranking\n'), Buffer.from([0, 1, 2, 0xFF, 0x81, 0x40]),
  Buffer.alloc(200, 0x5A)
]);

runBrowserTest('damaged_record', async (test) => {
  const frames = sceneFrames(test, second);
  const server = await test.serve();
  const browser = await test.launch();
  const game = await test.newGamePage(browser, 'game', {second});

  // After a first visit the damaged file lies in the browser's storage.
  await game.open(server.url);
  await game.waitForTitle(frames.title);
  await game.storeFiles({'record.rck': damaged});

  // The game starts over it.
  await game.reload();
  await game.waitForTitle(frames.title);
  await game.shot('title-over-damaged-record');
  const atStart = await game.box();
  check(!atStart, `the game said at start: "${atStart && atStart.caption}": ${atStart && atStart.text}`);
  const storageNotice = await game.page.$('.storage-notice');
  check(!storageNotice, 'the page says the ranking is not kept, though the storage was read');
  const untouched = await game.playerFile('record.rck');
  check(
      untouched && untouched.equals(damaged),
      'reading the damaged file changed it: record.rck now holds ' +
          (untouched ? `${untouched.length} other bytes` : 'nothing'));
  const storedUntouched = await game.storedFile('record.rck');
  check(
      storedUntouched && storedUntouched.equals(damaged),
      'the browser\'s storage lost the damaged file while the game only read it');

  // Its ranking is the empty one, as a fresh game's.
  await game.click(...titleButtons.ranking);
  await game.waitForStill();
  await game.shot('ranking-over-damaged-record');
  const ranking = await game.picture();
  const difference = comparePictures(ranking, frames.ranking);
  if (difference.count > 0) {
    const kept = test.keepPictures('ranking-over-damaged-record', ranking, frames.ranking);
    check(
        false,
        `the ranking view over the damaged file is not the empty ranking: ` +
            `${describeDifference(difference)} (pictures: ${kept})`);
  }
  await game.click(...titleButtons.rankingOk);
  await game.waitForTitle(frames.title);

  // The game ends through its menu, Yes by key; its last save keeps the damaged file aside.
  await game.chooseMenu('ゲーム(G)', '終了(Q)');
  await game.waitForBox('トビメク', '終了しますか？');
  await game.page.keyboard.press('y');
  await game.waitFor('the page did not say the game has ended', async () => {
    const ended = await game.endedText();
    const box = await game.box();
    return {
      done: ended === 'ゲームを終了しました',
      seen: box ? `a box "${box.caption}" saying "${box.text}"` :
          ended ? `"${ended}"` :
                  'no ended screen'
    };
  }, 20000);
  await game.shot('ended');

  await game.reload();
  await game.waitForTitle(frames.title);
  const names = await game.playerFolderNames();
  check(
      names && names.includes('record.rck.bad'),
      `after the reload the player's folder holds ${JSON.stringify(names)}, no record.rck.bad`);
  const keptAside = await game.playerFile('record.rck.bad');
  check(
      keptAside.equals(damaged),
      `record.rck.bad holds ${keptAside.length} bytes that are not the damaged file's ${
          damaged.length}`);
  const record = await game.playerFile('record.rck');
  check(
      record && record.length > 0 && !record.equals(damaged),
      'beside record.rck.bad there is no new record.rck');
  // The new record file is a whole one: the headless game loads it as the empty ranking.
  const recordFile = path.join(test.tempFolder('record'), 'record.rck');
  fs.writeFileSync(recordFile, record);
  const loaded = sceneFrames(test, second, recordFile).ranking.entries;
  check(
      loaded.every(e => e.name === 'none' && e.points === 0),
      `the new record.rck loads as ${JSON.stringify(loaded)}, not as the empty ranking`);
});
