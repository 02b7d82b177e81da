'use strict';
// The game's window from the keyboard, as a desktop's: Tab reaches the menu bar; Enter,
// Space and the arrows open its menus and move in and across them (a disabled item is
// passed over when a menu opens and chooses nothing); Escape closes a menu onto its name
// and then leaves the bar; Alt with a mnemonic opens a menu from the page; Enter chooses.
// What assistive technology reads is said: a menu bar of menu items with menus, whose
// names say whether they are open, and a named picture. The message box the choice opens
// keeps the focus among its buttons, both ways round.
const {isDeepStrictEqual} = require('util');
const {check, runBrowserTest, sceneFrames} = require('./support');

const second = 1767225600;

// Where the focus is and which menu is open, as assistive technology learns it.
function menuState(game) {
  return game.page.evaluate(() => {
    const focused = document.activeElement;
    const tops = Array.from(document.querySelectorAll('.menubar .menu-top > button'));
    const open = tops.filter(t => t.getAttribute('aria-expanded') === 'true');
    const shown = Array.from(document.querySelectorAll('.menubar [role="menu"]:not([hidden])'));
    return {
      focused: focused && focused !== document.body ? focused.textContent : null,
      disabled: Boolean(focused && focused.getAttribute('aria-disabled') === 'true'),
      open: open.map(t => t.textContent).join(',') || null,
      shownMenus: shown.length,
      tabStops: tops.filter(t => t.tabIndex === 0).length,
    };
  });
}

// "Shift+Tab", "Alt+g": the modifiers held while the last key is pressed. Keys are named by
// the value they type (" ", "g") or their name ("Enter"), as every engine's driver takes
// them.
async function press(page, combination) {
  const keys = combination.split('+');
  const key = keys.pop();
  for (const modifier of keys) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  for (const modifier of keys.reverse()) await page.keyboard.up(modifier);
}

// At the title "メニュー(M)" is disabled.
const menuSteps = [
  {keys: 'Tab', focused: 'ゲーム(G)', open: null},
  {keys: 'Enter', focused: '終了(Q)', open: 'ゲーム(G)'},
  {keys: 'ArrowDown', focused: 'メニュー(M)', open: 'ゲーム(G)', disabled: true},
  {keys: 'Enter', focused: 'メニュー(M)', open: 'ゲーム(G)', disabled: true},
  {keys: 'ArrowUp', focused: '終了(Q)', open: 'ゲーム(G)'},
  {keys: 'ArrowRight', focused: 'バージョン情報(V)', open: 'ヘルプ(H)'},
  {keys: 'ArrowLeft', focused: '終了(Q)', open: 'ゲーム(G)'},
  {keys: 'Escape', focused: 'ゲーム(G)', open: null},
  {keys: 'ArrowRight', focused: 'ヘルプ(H)', open: null},
  {keys: ' ', focused: 'バージョン情報(V)', open: 'ヘルプ(H)'},
  {keys: 'Escape', focused: 'ヘルプ(H)', open: null},
  {keys: 'ArrowDown', focused: 'バージョン情報(V)', open: 'ヘルプ(H)'},
  {keys: 'Escape', focused: 'ヘルプ(H)', open: null},
  {keys: 'Escape', focused: null, open: null},
  {keys: 'Alt+g', focused: '終了(Q)', open: 'ゲーム(G)'},
];

// The end question's buttons, the focus going round them.
const boxSteps = [
  {keys: 'Tab', focused: 'いいえ(N)'},
  {keys: 'Tab', focused: 'はい(Y)'},
  {keys: 'Shift+Tab', focused: 'いいえ(N)'},
  {keys: 'Shift+Tab', focused: 'はい(Y)'},
];

runBrowserTest('keyboard', async (test) => {
  const frames = sceneFrames(test, second);
  const server = await test.serve();
  const browser = await test.launch();
  const game = await test.newGamePage(browser, 'game', {second});
  const {page} = game;
  await game.open(server.url);
  await game.waitForTitle(frames.title);

  const roles = await page.evaluate(
      () => ({
        bar: document.querySelector('.menubar').getAttribute('role'),
        tops: Array.from(
            document.querySelectorAll('.menu-top > button'),
            b => `${b.getAttribute('role')} ${b.getAttribute('aria-haspopup')}`),
        menus: Array.from(document.querySelectorAll('.menu'), m => m.getAttribute('role')),
        items: Array.from(document.querySelectorAll('.menu > button'), b => b.getAttribute('role')),
        picture: ['role', 'aria-label'].map(
            a => document.querySelector('.client canvas.picture').getAttribute(a)),
      }));
  check(
      roles.bar === 'menubar' && roles.tops.every(t => t === 'menuitem menu') &&
          roles.menus.length === 2 && roles.menus.every(r => r === 'menu') &&
          roles.items.length === 3 && roles.items.every(r => r === 'menuitem') &&
          roles.picture[0] === 'img' && roles.picture[1],
      `the window says ${JSON.stringify(roles)}`);

  for (const [index, step] of menuSteps.entries()) {
    await press(page, step.keys);
    const state = await menuState(game);
    const expected = {
      focused: step.focused,
      disabled: Boolean(step.disabled),
      open: step.open,
      shownMenus: step.open ? 1 : 0,
      tabStops: 1
    };
    check(
        isDeepStrictEqual(state, expected),
        `after ${menuSteps.slice(0, index + 1).map(s => s.keys).join(', ')}: ${
            JSON.stringify(state)}, not ${JSON.stringify(expected)}`);
    if (step.keys === 'ArrowRight' && step.open) await game.shot('menu-by-keys');
  }

  // Enter chooses "終了(Q)": the game asks first.
  await press(page, 'Enter');
  const question = await game.waitForBox('トビメク', '終了しますか？');
  check(question.focused === 'はい(Y)', `the end question opens on "${question.focused}"`);
  await game.shot('end-question');
  // Shift+Tab only where the driver sends it as the page would get it (engines.js).
  const steps = boxSteps.filter(s => test.engine.offers('backTab') || !s.keys.startsWith('Shift+'));
  for (const [index, step] of steps.entries()) {
    await press(page, step.keys);
    const box = await game.box();
    check(
        box && box.focused === step.focused,
        `in the box, after ${steps.slice(0, index + 1).map(s => s.keys).join(', ')}: ` +
            `the focus on "${box && box.focused}", not on "${step.focused}"`);
  }
  await press(page, 'Escape');
  await game.waitForNoBox();
  await game.waitForTitle(frames.title);
});
