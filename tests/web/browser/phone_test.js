'use strict';
// The game on a phone (390 × 844 CSS pixels at three device pixels each, a touch screen),
// played with taps alone. Upright and turned, the picture is as large as the screen allows
// (upright at least 370 pixels wide, turned as high as the screen below the menu bar), on
// whole device pixels (at other pixel ratios too) and without scrolling, and its canvas
// holds the headless backend's frames pixel for pixel. The table is dealt, and its first
// pair turned, with the phone turned; upright the other pairs follow. The name field waits
// for a tap, which puts the caret where it lands, between two characters of the invitation,
// and what is typed there joins it; it shows its text large enough that the browser does not
// zoom into it, stays in sight with the ＯＫ under it while an on-screen keyboard takes the
// lower screen, keeps to what fits the drawn field, and the name typed there is the
// ranking's first. On the
// narrowest screen served (320 pixels) a message box opened from the menu bar by taps stays
// on the screen and wraps its long lines.
const fs = require('fs');
const path = require('path');
const {
  check,
  runBrowserTest,
  dealPairs,
  sceneFrames,
  titleButtons,
  resultOk,
  phoneViewports,
  slotRect,
  slotCentre,
  clockRect,
} = require('./support');

const second = 1767225600;
const name = 'とびめく太郎';
// Twenty full-width characters; the drawn field (190 pixels less 2 of margin either side)
// holds fifteen of the 12-pixel gothic's.
const tooWide = 'あいうえおかきくけこさしすせそたちつてと';
const fieldHolds = Math.floor((190 - 2 * 2) / 12);
// The game's invitation, and a character typed after its first two.
const invitation = '名前をここに入力';
const typedAtCaret = 'ん';

// What a player sees of the picture's place: upright it fills the width, turned the height
// below the menu bar.
const upright = {
  what: 'at least 370 pixels wide',
  fills: fit => fit.width >= 370,
};
const turned = {
  what: 'as high as the screen below the menu bar',
  fills: fit => fit.innerHeight - fit.barHeight - fit.height < 1,
};

function pictureFit(game) {
  return game.page.evaluate(() => {
    const canvas = document.querySelector('.client canvas.picture');
    const box = canvas.getBoundingClientRect();
    const bar = document.querySelector('.menubar').getBoundingClientRect();
    const page = document.scrollingElement;
    return {
      width: box.width,
      height: box.height,
      left: box.left,
      right: box.right,
      top: bar.top,
      bottom: box.bottom,
      barHeight: bar.height,
      pixels: canvas.width,
      ratio: devicePixelRatio,
      innerWidth,
      innerHeight,
      scrollWidth: page.scrollWidth,
      scrollHeight: page.scrollHeight,
      rendering: getComputedStyle(canvas).imageRendering,
    };
  });
}

// What is wrong with the picture's fit, or nothing.
function fitFaults(fit, orientation) {
  const faults = [];
  const whole = v => Math.abs(v * fit.ratio - Math.round(v * fit.ratio)) <= 0.01;
  if (!whole(fit.width) || !whole(fit.height)) {
    faults.push(`it covers ${fit.width * fit.ratio} × ${fit.height * fit.ratio} device pixels`);
  }
  if (!orientation.fills(fit)) faults.push(`it is not ${orientation.what}`);
  if (Math.abs(fit.width / fit.height - 4 / 3) > 0.01) faults.push('it is out of proportion');
  if (fit.left < 0 || fit.top < 0 || fit.right > fit.innerWidth || fit.bottom > fit.innerHeight) {
    faults.push('it is not all on the screen');
  }
  if (fit.scrollWidth > fit.innerWidth || fit.scrollHeight > fit.innerHeight) {
    faults.push(`the page scrolls (${fit.scrollWidth} × ${fit.scrollHeight})`);
  }
  // Sharp squares only at a whole number of device pixels per game pixel.
  const scale = fit.width * fit.ratio / fit.pixels;
  const crisp = Math.abs(scale - Math.round(scale)) < 1e-6;
  if ((fit.rendering === 'auto') === crisp) {
    faults.push(`it is drawn "${fit.rendering}" at ${scale} device pixels a game pixel`);
  }
  return faults;
}

async function expectFitted(game, stage, orientation) {
  await game.waitFor(`${stage}: the picture does not fit the screen`, async () => {
    const fit = await pictureFit(game);
    const faults = fitFaults(fit, orientation);
    return {
      done: faults.length === 0,
      seen: `a ${fit.width} × ${fit.height} picture on a ${fit.innerWidth} × ${
          fit.innerHeight} screen: ${faults.join('; ')}`
    };
  }, 10000);
}

// What an on-screen keyboard leaves of the screen: upright about half, turned less.
const keyboardUp = [
  {stage: 'upright', viewport: {...phoneViewports.portrait, height: 450}, orientation: upright},
  {stage: 'turned', viewport: {...phoneViewports.landscape, height: 200}, orientation: turned},
];

async function tapCard(game, slot) {
  const before = await game.digest(slotRect(slot));
  await game.tap(...slotCentre(slot));
  await game.waitFor(`card ${slot} did not turn`, async () => {
    const now = await game.digest(slotRect(slot));
    return {done: now !== before, seen: 'the card as it was'};
  }, 10000, 50);
}

function nameField(game) {
  return game.page.evaluate(() => {
    const field = document.querySelector('input.name-field:not(.name-measure)');
    if (!field) return null;
    const box = field.getBoundingClientRect();
    return {
      value: field.value,
      focused: document.activeElement === field,
      selection: [field.selectionStart, field.selectionEnd],
      fontSize: parseFloat(getComputedStyle(field).fontSize),
      padding: parseFloat(getComputedStyle(field).paddingLeft),
      centre: [box.left + box.width / 2, box.top + box.height / 2],
      top: box.top,
      bottom: box.bottom,
      left: box.left,
      right: box.right,
    };
  });
}

// The part of the page the screen shows, in the page's CSS pixels.
function visibleArea(game) {
  return game.page.evaluate(() => {
    const view = window.visualViewport;
    return {
      top: view.offsetTop,
      bottom: view.offsetTop + view.height,
      right: view.offsetLeft + view.width
    };
  });
}

runBrowserTest('phone', async (test) => {
  const pairs = dealPairs(test.buildFolder, second);
  const frames = sceneFrames(test, second);
  const server = await test.serve();
  const browser = await test.launch({viewport: phoneViewports.portrait});
  const game = await test.newGamePage(browser, 'phone', {second});
  const {page} = game;
  await game.open(server.url);

  await game.waitForTitle(frames.title);
  await expectFitted(game, 'the title upright', upright);
  await game.shot('title-portrait');
  await test.expectFrame(game, 'title', frames.title);
  // A phone of another pixel ratio, where few CSS lengths land on whole device pixels.
  await page.setViewport(
      {...phoneViewports.portrait, width: 412, height: 915, deviceScaleFactor: 2.625});
  await expectFitted(game, 'the title at 2.625 device pixels a CSS pixel', upright);
  await page.setViewport(phoneViewports.landscape);
  await expectFitted(game, 'the title turned', turned);
  await game.shot('title-landscape');

  await game.tap(...titleButtons.start);
  await game.waitForSize(800, 600);
  await game.waitForStill();
  await expectFitted(game, 'the table turned', turned);
  await game.shot('table-landscape');
  await test.expectFrame(game, 'table', frames.table, [clockRect]);
  for (const slot of pairs[0]) await tapCard(game, slot);
  await game.waitForStill([clockRect]);
  await game.shot('pair-landscape');
  await test.expectFrame(game, 'table-pair', frames['table-pair'], [clockRect]);

  await page.setViewport(phoneViewports.portrait);
  await expectFitted(game, 'the table upright', upright);
  await game.shot('table-portrait');
  for (const pair of pairs.slice(1)) {
    for (const slot of pair) await tapCard(game, slot);
  }

  // The name field: no focus until tapped; then, upright or turned, the screen an on-screen
  // keyboard leaves shows the field and the ＯＫ.
  const appeared = await game.waitFor('no name field after the last pair', async () => {
    const field = await nameField(game);
    return {done: field !== null, field, seen: 'no field'};
  }, 15000);
  await game.waitForStill();
  await game.shot('name-entry');
  check(!appeared.field.focused, 'the name field has the focus before it was tapped');
  check(
      appeared.field.fontSize >= 16,
      `the name field's text is ${
          appeared.field.fontSize} pixels high, too small for a touch screen`);
  // A tap a fifth of a character past the invitation's second character: the caret goes
  // there (full-width characters are an em wide), with nothing selected.
  check(appeared.field.value === invitation, `the name field invites with "${appeared.field.value}"`);
  const {fontSize, padding} = appeared.field;
  await page.touchscreen.tap(
      appeared.field.left + padding + 2.2 * fontSize, appeared.field.centre[1]);
  const tapped = await game.waitFor('the tapped name field has no focus', async () => {
    const field = await nameField(game);
    return {done: field.focused, field, seen: 'the focus elsewhere'};
  }, 5000);
  check(
      tapped.field.selection.join(',') === '2,2',
      `a tap after the invitation's second character leaves the selection at ${
          tapped.field.selection.join(' to ')}, not the caret at 2`);
  await page.keyboard.type(typedAtCaret);
  const joined = await nameField(game);
  const expectedJoin = invitation.slice(0, 2) + typedAtCaret + invitation.slice(2);
  check(
      joined.value === expectedJoin,
      `typed at the caret, "${typedAtCaret}" made "${joined.value}", not "${expectedJoin}"`);
  for (const screen of keyboardUp) {
    await page.setViewport(screen.viewport);
    await expectFitted(game, `the table ${screen.stage} over the keyboard`, screen.orientation);
    const visible = await visibleArea(game);
    const ok = await game.pagePoint(...resultOk);
    const typing = await nameField(game);
    check(
        ok[1] > visible.top && ok[1] < visible.bottom && typing.top >= visible.top &&
            typing.bottom <= visible.bottom && typing.left >= 0 && typing.right <= visible.right,
        `${screen.stage} over the keyboard the screen shows ${visible.top} to ${
            visible.bottom}: the field lies at ${typing.top} to ${typing.bottom}, the ＯＫ at ${
            ok[1]}`);
    check(typing.focused, `the name field lost the focus ${screen.stage} over the keyboard`);
    await game.shot(`name-keyboard-${screen.stage}`);
  }

  // The field takes what fits the drawn field, however large it shows; what the player
  // types over the whole text selected replaces it.
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.type(tooWide);
  const cut = await nameField(game);
  check(
      cut.value === tooWide.slice(0, fieldHolds),
      `the field took "${cut.value}" of "${tooWide}", not its first ${fieldHolds} characters`);
  for (let i = 0; i < fieldHolds; ++i) await page.keyboard.press('Backspace');
  await page.keyboard.type(name);
  const named = await nameField(game);
  check(named.value === name, `the name field holds "${named.value}" after "${name}" was typed`);
  await game.shot('named');
  await game.tap(...resultOk);
  await game.waitForBox('コンティニュー', 'ゲームを続けますか？');
  await page.setViewport(phoneViewports.portrait);
  await game.shot('continue-question');
  await game.clickBoxButton('いいえ(N)', 'tap');
  await game.waitForNoBox();
  await game.waitForTitle(frames.title);

  // The narrowest screen: the version box, from the menu bar, wraps its long lines.
  await page.setViewport(phoneViewports.narrow);
  await expectFitted(game, 'the title on a narrow screen', {
    what: 'as wide as the screen',
    fills: fit => fit.innerWidth - fit.width < 1,
  });
  await game.chooseMenu('ヘルプ(H)', 'バージョン情報(V)', 'tap');
  const about = await game.waitFor('no version box', async () => {
    const box = await page.evaluate(() => {
      const box = document.querySelector('.backdrop .box');
      if (!box) return null;
      const text = box.querySelector('.box-text');
      const outline = box.getBoundingClientRect();
      return {
        left: outline.left,
        right: outline.right,
        top: outline.top,
        bottom: outline.bottom,
        lines: text.textContent.split('\n').length,
        shownLines: Math.round(
            text.getBoundingClientRect().height / parseFloat(getComputedStyle(text).lineHeight)),
        innerWidth,
        innerHeight,
      };
    });
    return {done: box !== null, box, seen: 'no box'};
  }, 10000);
  await game.shot('box-narrow');
  const box = about.box;
  check(
      box.left >= 0 && box.right <= box.innerWidth && box.top >= 0 && box.bottom <= box.innerHeight,
      `the box spans ${box.left} to ${box.right} across and ${box.top} to ${box.bottom} down a ${
          box.innerWidth} × ${box.innerHeight} screen`);
  check(
      box.shownLines > box.lines,
      `the box shows its ${box.lines} lines in ${box.shownLines}: nothing wrapped`);
  await game.clickBoxButton('OK', 'tap');
  await game.waitForNoBox();

  await game.waitUntilStored('record.rck');
  const recordFile = path.join(test.tempFolder('record'), 'record.rck');
  fs.writeFileSync(recordFile, await game.playerFile('record.rck'));
  const first = sceneFrames(test, second, recordFile).ranking.entries[0];
  check(
      first && first.name === name,
      `the kept record's first place is ${JSON.stringify(first)}, not the name "${name}"`);
});
