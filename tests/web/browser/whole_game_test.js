'use strict';
// A whole game in the browser, as a player plays it with mouse and keyboard, on a screen
// of 1.5 device pixels per CSS pixel (the picture then stands at a fractional scale): the
// presents and the title; the end button's question answered No by key; the empty ranking
// view; the table dealt by the page's calendar second (frozen, so the deal is known from
// tobimeku_deal_pairs); every pair taken with clicks on the cards; the name field clicked
// into, and Japanese text put in through an input method (composed, shown while composing,
// then committed; typed where the engine's driver has no input method): one wider than the field, cut to what fits when committed, a name too
// long for the record (the warning answered by Enter, the focus back in the field), then
// one that fits, confirmed with the panel's "ＯＫ". At the continue question the tab is
// closed at once: the ranking was saved with the name. In a new tab the ranking view
// shows the new first place: not the empty ranking, but the ranking the headless backend
// draws from the very record file the page kept, whose first place bears the name.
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
} = require('./support');
const {takePairs} = require('./whole_game_play');

// Any fixed second deals a known table; this one is 2026-01-01 00:00:00 UTC.
const second = 1767225600;
const tooLongName = 'とびめくプレーヤ一番';  // ten full-width characters: two too many
const name = 'とびめく太郎';
// Twenty full-width characters; the drawn field (190 pixels less 2 of margin either side)
// holds fifteen of the 12-pixel gothic's.
const tooWide = 'あいうえおかきくけこさしすせそたちつてと';
const fieldHolds = Math.floor((190 - 2 * 2) / 12);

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
  await takePairs(game, pairs, async (index) => {
    if (index === 0 || index === 6) await game.shot(`pairs-${index + 1}`);
  });

  // The cleared table ranks first: the panel with the name field over the first place.
  const field = 'input.name-field';
  await game.waitFor('no name field after the last pair', async () => {
    const value = await game.page.evaluate(f => document.querySelector(f)?.value ?? null, field);
    return {done: value !== null, value, seen: 'no field'};
  }, 15000);
  await game.waitForStill();
  await game.shot('ranked');
  // The field waits for the player to click into it.
  const fieldFocused = () =>
      game.page.evaluate(f => document.activeElement === document.querySelector(f), field);
  check(!(await fieldFocused()), 'the name field took the keyboard focus by itself');
  await (await game.page.$(field)).click();
  check(await fieldFocused(), 'the name field clicked into does not have the keyboard focus');
  // Clicked in its middle, past the invitation's end, the caret goes there: nothing selected.
  const caret = await game.page.$eval(field, f => [f.selectionStart, f.selectionEnd, f.value.length]);
  check(
      caret[0] === caret[2] && caret[1] === caret[2],
      `a click past the name field's text selected ${caret[0]} to ${caret[1]} of ${caret[2]}`);

  // As an input method puts text in: the reading composed (shown in the field while it
  // lasts, however long), then the converted text committed, of which the field keeps what
  // fits it. Where the engine's driver has no input method's calls (engines.js), the
  // committed text is typed.
  const inputMethod = test.engine.offers('inputMethod') ? await game.page.createCDPSession() : null;
  const typeName = async (reading, text, kept = text) => {
    await game.page.keyboard.down('Control');
    await game.page.keyboard.press('a');
    await game.page.keyboard.up('Control');
    if (inputMethod) {
      await inputMethod.send(
          'Input.imeSetComposition',
          {text: reading, selectionStart: reading.length, selectionEnd: reading.length});
      const composing = await game.page.$eval(field, f => f.value);
      check(composing === reading, `while "${reading}" is composed the field shows "${composing}"`);
      await inputMethod.send('Input.insertText', {text});
    } else {
      await game.page.keyboard.type(text);
    }
    const value = await game.page.$eval(field, f => f.value);
    check(value === kept, `the name field holds "${value}" after "${text}" was committed`);
  };

  await typeName(tooWide, tooWide, tooWide.slice(0, fieldHolds));

  // Ten full-width characters fit the field but not the record: the game warns, and
  // Enter answers the warning.
  await typeName('とびめくぷれーやいちばん', tooLongName);
  await game.click(...resultOk);
  const warning = await game.waitForBox(
      'トビメク', 'プレーヤの文字数は全角８文字、半角１６文字以内におさめて下さい');
  check(warning.buttons.join(',') === 'OK', `the warning offers ${warning.buttons.join(', ')}`);
  await game.shot('name-too-long');
  await game.page.keyboard.press('Enter');
  await game.waitForNoBox();
  check(await game.page.$(field), 'the name field went with the warning');
  check(await fieldFocused(), 'the name field did not get the focus back from the warning');

  await typeName('とびめくたろう', name);
  await game.shot('named');
  await game.click(...resultOk);
  const question = await game.waitForBox('コンティニュー', 'ゲームを続けますか？');
  check(
      question.buttons.join(',') === 'はい(Y),いいえ(N)',
      `the continue question offers ${question.buttons.join(', ')}`);
  check(!(await game.page.$(field)), 'the name field is still there after "ＯＫ"');
  await game.shot('continue-question');

  // The ranking was saved with the name, before the question: the tab closed right now,
  // without a word to the page, keeps it. A new tab has it back.
  await game.page.close();
  const later = await test.newGamePage(browser, 'later', {second});
  await later.open(server.url);
  await later.waitForTitle(frames.title);
  const record = await later.playerFile('record.rck');
  check(record && record.length > 0, 'after the tab was closed the player\'s folder holds no record.rck');
  await later.click(...titleButtons.ranking);
  await later.waitForStill();
  await later.shot('ranking-in-a-new-tab');
  const ranking = await later.picture();
  check(
      comparePictures(ranking, emptyRanking).count > 0,
      'in a new tab the ranking view is still the empty ranking');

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
    const kept = test.keepPictures('ranking-in-a-new-tab', ranking, expected);
    check(
        false,
        `the ranking view in a new tab is not the one the headless backend draws ` +
            `from the kept record: ${describeDifference(difference)} (pictures: ${kept})`);
  }
});
