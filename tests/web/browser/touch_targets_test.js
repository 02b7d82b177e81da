'use strict';
// Taps that land, on a phone upright (390 × 844) and on the narrowest screen served
// (320 × 568): a tap beside a card, in the gap between two cards or between two rows, turns
// the nearer card, and a tap on the light bar under the ranking view's "ＯＫ", well beside
// its two characters, closes the view. A mouse at the very same points does nothing: it
// keeps the exact areas.
const {
  check,
  runBrowserTest,
  dealPairs,
  sceneFrames,
  titleButtons,
  phoneViewports,
  slotRect,
  clockRect,
} = require('./support');

const second = 1767225600;

// The bar under the title's ranking view's "ＯＫ" (the panel at 20, 40: its bar is 203 × 39
// at 192, 351 in it), and a point on it 76 game pixels left of the text, beyond any finger's
// reach of the text alone.
const okBarEnd = [20 + 192 + 2, 40 + 351 + 30];

// Five game pixels beside a card: right of it in the gap to the next column (left of it in
// the last column), or below it in the gap to the next row (above it in the last row).
function besideCard(slot, across) {
  const r = slotRect(slot);
  const column = slot % 7;
  const row = Math.floor(slot / 7);
  if (across) {
    return [column < 6 ? r.x + r.width + 5 : r.x - 6, r.y + Math.floor(r.height / 2)];
  }
  return [r.x + Math.floor(r.width / 2), row < 3 ? r.y + r.height + 5 : r.y - 6];
}

async function expectUnchanged(game, area, before, what) {
  await game.waitForStill([clockRect]);
  const now = await game.digest(area);
  check(now === before, `${game.label}: ${what}`);
}

runBrowserTest('touch_targets', async (test) => {
  const pairs = dealPairs(test.buildFolder, second);
  const frames = sceneFrames(test, second);
  const server = await test.serve();
  const browser = await test.launch({viewport: phoneViewports.portrait});

  for (const [size, viewport] of [['390', phoneViewports.portrait], ['320', phoneViewports.narrow]]) {
    const game = await test.newGamePage(browser, `phone-${size}`, {second});
    await game.page.setViewport(viewport);
    await game.open(server.url);
    await game.waitForTitle(frames.title);

    // The ranking view: a mouse on the bar beside the text leaves it open, a tap closes it.
    await game.tap(...titleButtons.ranking);
    await game.waitForStill();
    const panel = await game.digest();
    await game.click(...okBarEnd);
    await expectUnchanged(game, null, panel, 'a mouse click on the ＯＫ bar beside its text did something');
    await game.shot(`ranking-${size}`);
    await game.tap(...okBarEnd);
    await game.waitForTitle(frames.title);

    // The table: a mouse in a gap turns nothing; taps there turn the nearer card.
    await game.tap(...titleButtons.start);
    await game.waitForSize(800, 600);
    await game.waitForStill();
    const [firstSlot, secondSlot] = pairs[0];
    const untouched = await game.digest(slotRect(firstSlot));
    await game.click(...besideCard(firstSlot, true));
    await expectUnchanged(
        game, slotRect(firstSlot), untouched, 'a mouse click beside a card turned it');
    await game.expectCardTurns(
        firstSlot, () => game.tap(...besideCard(firstSlot, true)), 'a tap in the gap beside it');
    await game.expectCardTurns(
        secondSlot, () => game.tap(...besideCard(secondSlot, false)),
        'a tap in the gap below or above it');
    await game.shot(`pair-${size}`);
    await game.page.close();
  }
});
