'use strict';
// A whole game played with real clicks, and a name put in as an input method commits it,
// for the tests and figures that need a ranked game.
const {titleButtons, resultOk, slotRect, slotCentre} = require('./support');

const nameField = 'input.name-field';

// Takes every pair of the dealt table (`pairs`, from dealPairs), each card's turn shown
// before the next click; afterPair(index) runs once each pair is taken.
async function takePairs(game, pairs, afterPair = async () => {}) {
  for (const [index, pair] of pairs.entries()) {
    for (const slot of pair) {
      const before = await game.digest(slotRect(slot));
      await game.click(...slotCentre(slot));
      await game.waitFor(`card ${slot} (pair ${index + 1} of 14) did not turn`, async () => {
        const now = await game.digest(slotRect(slot));
        return {done: now !== before, seen: 'the card as it was'};
      }, 10000, 50);
    }
    await afterPair(index);
  }
}

// Clicks into the name field and puts `text` in place of what it holds: committed at once
// as an input method commits it where the engine's driver can (engines.js), else typed.
async function typeName(game, text) {
  await (await game.page.$(nameField)).click();
  await game.page.keyboard.down('Control');
  await game.page.keyboard.press('a');
  await game.page.keyboard.up('Control');
  if (!game.test.engine.offers('inputMethod')) {
    await game.page.keyboard.type(text);
    return;
  }
  const input = await game.page.createCDPSession();
  await input.send('Input.insertText', {text});
  await input.detach();
}

// From the title: a game started and won, `name` entered for its first place and confirmed
// with "ＯＫ", up to the continue question; beforeName() runs once the name field is there.
async function playRankedGame(game, pairs, name, beforeName = async () => {}) {
  await game.click(...titleButtons.start);
  await game.waitForSize(800, 600);
  await game.waitForStill();
  await takePairs(game, pairs);
  await game.waitFor('no name field after the last pair', async () => {
    const there = await game.page.$(nameField);
    return {done: there !== null, seen: 'no field'};
  }, 15000);
  await game.waitForStill();
  await beforeName();
  await typeName(game, name);
  await game.click(...resultOk);
  await game.waitForBox('コンティニュー', 'ゲームを続けますか？');
}

module.exports = {
  nameField,
  takePairs,
  typeName,
  playRankedGame
};
