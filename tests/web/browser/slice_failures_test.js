'use strict';
// Slices of the font that fail to arrive. After a first visit a whole game is played; where
// the engine's driver can compose as an input method does, a kanji composed in the name
// field has its slice fetched before it is committed. With the network gone, a name of
// kanji from three other slices is typed: the game goes on, the
// ranking view draws each of them as the face's missing-glyph box (as the headless
// backend draws a character no face holds, ∑), and the record keeps the name exactly as
// typed; back online, a reload draws it right. Then a stored ranking whose names need
// other slices, each answered with 404 or cut half-way: boxes again, and right after a
// reload with the fault gone.
const fs = require('fs');
const path = require('path');
const {
  check,
  runBrowserTest,
  dealPairs,
  sceneFrames,
  titleButtons,
} = require('./support');
const {readSite, waitUntilControlled} = require('./site_version');
const {sliceTable, firstCharacter, recordWith, sliceRequests: sliceRequestsOf} =
    require('./font_slices');
const {nameField, playRankedGame} = require('./whole_game_play');

const second = 1767225600;
// Code page 932 has it (0x8794), the face does not: every face of the gothic draws its box.
const noGlyph = '∑';

runBrowserTest('slice_failures', async (test) => {
  const site = readSite(test.siteFolder);
  const slices = sliceTable(test);
  // The kanji slices by their number (slice 01 holds the symbols), and their URL paths.
  const slicePath = number => '/' + site.name(slices[number - 1].file);
  const kanjiOf = numbers => numbers.map(n => firstCharacter(slices[n - 1])).join('');
  const boxes = text => noGlyph.repeat(Array.from(text).length);

  const pairs = dealPairs(test.buildFolder, second);
  const frames = sceneFrames(test, second);
  const server = await test.serve({faults: true});
  const browser = await test.launch();
  const game = await test.newGamePage(browser, 'game', {second});
  await game.open(server.url);
  await game.waitForTitle(frames.title);
  await waitUntilControlled(game);

  // A whole game, and offline a name of kanji typed.
  const typed = kanjiOf([2, 20, 50]);
  await playRankedGame(game, pairs, typed, async () => {
    if (test.engine.offers('inputMethod')) {
      const composed = kanjiOf([3]);
      await (await game.page.$(nameField)).click();
      const input = await game.page.createCDPSession();
      await input.send(
          'Input.imeSetComposition', {text: composed, selectionStart: 1, selectionEnd: 1});
      await game.waitFor(
          'the slice of a composed kanji was not fetched',
          async () => ({
            done: server.served.some(line => line.startsWith(`GET ${slicePath(3)} 200 `)),
            seen: sliceRequestsOf(server).join(', ') || 'no slice asked for',
          }),
          5000);
      await input.send('Input.insertText', {text: composed});
      await input.detach();
    }
    server.setOffline(true);
  });
  await game.shot('named-offline');
  await game.clickBoxButton('いいえ(N)');
  await game.waitForTitle(frames.title);

  await game.waitUntilStored('record.rck');
  const played = path.join(test.tempFolder('record'), 'record.rck');
  fs.writeFileSync(played, await game.playerFile('record.rck'));
  const right = sceneFrames(test, second, played).ranking;
  check(
      right.entries[0].name === typed,
      `typed offline as "${typed}", the name was stored as "${right.entries[0].name}"`);
  const boxed = sceneFrames(test, second, recordWith(test, [boxes(typed)], played)).ranking;

  const expectRanking = async (stage, expected) => {
    await game.click(...titleButtons.ranking);
    await game.waitForStill();
    await game.shot(stage);
    await test.expectFrame(game, stage, expected);
  };
  await expectRanking('ranking-offline', boxed);
  server.setOffline(false);
  await game.reload();
  await game.waitForTitle(frames.title);
  await expectRanking('ranking-online', right);

  // A stored ranking whose slices fail on their way, one way or another.
  for (const [kind, numbers] of [[404, [5, 30]], ['cut', [8, 60]]]) {
    const name = kanjiOf(numbers);
    const record = recordWith(test, [name]);
    const stored = sceneFrames(test, second, record).ranking;
    const storedBoxed = sceneFrames(test, second, recordWith(test, [boxes(name)])).ranking;
    for (const number of numbers) server.fail(slicePath(number), kind);
    await game.storeFiles({'record.rck': fs.readFileSync(record)});
    await game.reload();
    await game.waitForTitle(frames.title);
    await expectRanking(`ranking-${kind}`, storedBoxed);
    for (const number of numbers) {
      check(
          server.faulted.includes(`${kind} ${slicePath(number)}`),
          `slice ${number} was never asked for: ${server.faulted.join(', ')}`);
    }
    server.clear();
    await game.reload();
    await game.waitForTitle(frames.title);
    await expectRanking(`ranking-after-${kind}`, stored);
  }
});
