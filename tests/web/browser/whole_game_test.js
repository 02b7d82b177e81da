'use strict';
// A whole game in the browser, as a player plays it with mouse and keyboard, on a screen
// of 1.5 device pixels per CSS pixel (the picture then stands at one device pixel per game
// pixel, two thirds of a CSS pixel each): the presents and the title; the end button's
// question answered No by key; the empty ranking view; the table dealt by the page's
// calendar second (frozen, so the deal is known from tobimeku_deal_pairs); every pair
// taken with clicks on the cards; a Japanese name put into the name field as an input
// method commits it, first one too long (the warning answered by Enter), then one that
// fits, confirmed with the panel's "ＯＫ"; the continue question answered No by its button.
// After a reload the ranking view shows the new first place: not the empty ranking, but
// the ranking the headless backend draws from the very record file the page kept, whose
// first place bears the name.
const fs = require('fs');
const path = require('path');
const {
  check,
  runBrowserTest,
  dealPairs,
  sceneFrames,
  comparePictures,
  describeDifference,
  titleButtons,
  resultOk,
  slotRect,
  slotCentre,
} = require('./support');

// Any fixed second deals a known table; this one is 2026-01-01 00:00:00 UTC.
const second = 1767225600;
const tooLongName = 'とびめくプレーヤ一番';  // ten full-width characters: two too many
const name = 'とびめく太郎';

runBrowserTest('whole_game', async (test) => {
  const pairs = dealPairs(test.buildFolder, second);
  const frames = sceneFrames(test, second);
  const server = await test.serve();
  const browser = await test.launch({deviceScaleFactor: 1.5});
  const game = await test.newGamePage(browser, 'game', {second});

  await game.open(server.url);
  await game.waitForTitle(frames.title);
  await game.shot('title');

  // The end button asks first; "n" answers No and the title stays.
  await game.click(...titleButtons.end);
  const ending = await game.waitForBox('トビメク', '終了しますか？');
  check(
      ending.buttons.join(',') === 'はい(Y),いいえ(N)',
      `the end question offers ${ending.buttons.join(', ')}`);
  await game.shot('end-question');
  await game.page.keyboard.press('n');
  await game.waitForNoBox();
  await game.waitForTitle(frames.title);

  // The ranking view before any game: five empty places.
  await game.click(...titleButtons.ranking);
  await game.waitForStill();
  const emptyRanking = await game.picture();
  const empty = comparePictures(emptyRanking, frames.ranking);
  if (empty.count > 0) {
    check(false, `the ranking view is not the empty ranking: ${describeDifference(empty)}`);
  }
  await game.shot('ranking-empty');
  await game.click(...titleButtons.rankingOk);
  await game.waitForTitle(frames.title);

  // The table of the frozen second.
  await game.click(...titleButtons.start);
  await game.waitForSize(800, 600);
  await game.waitForStill();
  await game.shot('table');

  // Every pair, card by card: each click shows on its card before the next is made, as a
  // player waits to see the card turn.
  for (const [index, pair] of pairs.entries()) {
    for (const slot of pair) {
      const before = await game.digest(slotRect(slot));
      await game.click(...slotCentre(slot));
      await game.waitFor(`card ${slot} (pair ${index + 1} of 14) did not turn`, async () => {
        const now = await game.digest(slotRect(slot));
        return {done: now !== before, seen: 'the card as it was'};
      }, 10000, 50);
    }
    if (index === 0 || index === 6) await game.shot(`pairs-${index + 1}`);
  }

  // The cleared table ranks first: the panel with the name field over the first place.
  const field = 'input.name-field';
  await game.waitFor('no name field after the last pair', async () => {
    const value = await game.page.evaluate(f => document.querySelector(f)?.value ?? null, field);
    return {done: value !== null, value, seen: 'no field'};
  }, 15000);
  await game.waitForStill();
  await game.shot('ranked');
  const focused =
      await game.page.evaluate(f => document.activeElement === document.querySelector(f), field);
  check(focused, 'the name field does not have the keyboard focus');

  const typeName = async (text) => {
    await game.page.keyboard.down('Control');
    await game.page.keyboard.press('KeyA');
    await game.page.keyboard.up('Control');
    // As an input method commits its text: CDP Input.insertText.
    await game.page.keyboard.sendCharacter(text);
    const value = await game.page.$eval(field, f => f.value);
    check(value === text, `the name field holds "${value}" after "${text}" was put in`);
  };

  // Ten full-width characters fit the field but not the record: the game warns, and
  // Enter answers the warning.
  await typeName(tooLongName);
  await game.click(...resultOk);
  const warning = await game.waitForBox(
      'トビメク', 'プレーヤの文字数は全角８文字、半角１６文字以内におさめて下さい');
  check(warning.buttons.join(',') === 'OK', `the warning offers ${warning.buttons.join(', ')}`);
  await game.shot('name-too-long');
  await game.page.keyboard.press('Enter');
  await game.waitForNoBox();
  check(await game.page.$(field), 'the name field went with the warning');

  await typeName(name);
  await game.shot('named');
  await game.click(...resultOk);
  const question = await game.waitForBox('コンティニュー', 'ゲームを続けますか？');
  check(
      question.buttons.join(',') === 'はい(Y),いいえ(N)',
      `the continue question offers ${question.buttons.join(', ')}`);
  check(!(await game.page.$(field)), 'the name field is still there after "ＯＫ"');
  await game.shot('continue-question');
  await game.clickBoxButton('いいえ(N)');
  await game.waitForNoBox();
  await game.waitForTitle(frames.title);
  await game.shot('title-after-game');

  // The ranking is stored in the browser; after a reload the page has it back.
  await game.waitUntilStored('record.rck');
  await game.reload();
  await game.waitForTitle(frames.title);
  const record = await game.playerFile('record.rck');
  check(record && record.length > 0, 'after the reload the player\'s folder holds no record.rck');
  await game.click(...titleButtons.ranking);
  await game.waitForStill();
  await game.shot('ranking-after-reload');
  const ranking = await game.picture();
  check(
      comparePictures(ranking, emptyRanking).count > 0,
      'after the reload the ranking view is still the empty ranking');

  const recordFile = path.join(test.tempFolder('record'), 'record.rck');
  fs.writeFileSync(recordFile, record);
  const expected = sceneFrames(test, second, recordFile).ranking;
  const first = expected.entries[0];
  check(
      first && first.name === name,
      `the kept record's first place is ${JSON.stringify(first)}, not the name "${name}"`);
  check(
      expected.entries.slice(1).every(e => e.points === 0),
      `the kept record has more than one result: ${JSON.stringify(expected.entries)}`);
  const difference = comparePictures(ranking, expected);
  if (difference.count > 0) {
    const kept = test.keepPictures('ranking-after-reload', ranking, expected);
    check(
        false,
        `the ranking view after the reload is not the one the headless backend draws ` +
            `from the kept record: ${describeDifference(difference)} (pictures: ${kept})`);
  }
});
