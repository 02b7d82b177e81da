'use strict';
// Makes the screenshots the web app manifest shows where a browser offers to install the
// game: the built site played in headless Chromium, as the browser tests play it, and the
// screen taken mid-game on a phone held upright and on a desktop (halved: 640 × 400), then written as WebP (ImageMagick) into
// platform/web/site/screenshots/. Rerun after the picture changes:
//
//     scripts/build-web.sh && node scripts/site-screenshots.js build-web/site build-web
//
// The sizes must stay those manifest.webmanifest names.
const {execFileSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const {
  runBrowserTest,
  dealPairs,
  sceneFrames,
  titleButtons,
  phoneViewports,
  slotCentre,
  clockRect,
} = require('../tests/web/browser/support');

const second = 1767225600;
const target = path.resolve(__dirname, '../platform/web/site/screenshots');
const screens = [
  {name: 'phone', viewport: {...phoneViewports.portrait, deviceScaleFactor: 1}, size: '390x844'},
  {name: 'desktop', viewport: {width: 1280, height: 800, deviceScaleFactor: 1}, size: '640x400'},
];
// WebP's lossy quality: the cards stay clean and each file near 20 KB (every first visit's
// offline cache fetches them); the felt's grain is what costs.
const quality = 50;

runBrowserTest('site_screenshots', async (test) => {
  const pairs = dealPairs(test.buildFolder, second);
  const frames = sceneFrames(test, second);
  const server = await test.serve();
  fs.mkdirSync(target, {recursive: true});
  // Each screen plays a game of its own, by touch on the phone: a browser that changes
  // between a phone and a desktop starts the page again.
  for (const screen of screens) {
    const how = screen.viewport.hasTouch ? 'tap' : 'click';
    const browser = await test.launch({viewport: screen.viewport});
    const game = await test.newGamePage(browser, screen.name, {second});
    await game.open(server.url);
    await game.waitForTitle(frames.title);
    await game[how](...titleButtons.start);
    await game.waitForSize(800, 600);
    await game.waitForStill();
    // A game under way: three pairs taken, and the first card of the next face up.
    const turn = slot => game.expectCardTurns(slot, () => game[how](...slotCentre(slot)), how);
    for (const pair of pairs.slice(0, 3)) {
      for (const slot of pair) await turn(slot);
    }
    await turn(pairs[3][0]);
    await game.waitForStill([clockRect]);
    const png = path.join(test.tempFolder('screenshot'), `${screen.name}.png`);
    await game.page.screenshot({path: png});
    execFileSync('convert', [
      png, '-strip', '-resize', `${screen.size}!`, '-quality', String(quality), '-define', 'webp:method=6',
      path.join(target, `${screen.name}.webp`)
    ]);
  }
});
