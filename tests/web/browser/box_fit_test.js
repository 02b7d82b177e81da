'use strict';
// Message boxes on short and narrow screens: the version box, the longest the game shows,
// on a phone held sideways under its browser's bars (740 × 300), on the narrowest phone
// served at 480 high, and at 400 % zoom of a 1280 × 720 window (320 × 180 CSS pixels at
// four device pixels each). Each time the whole box lies on the screen, its text starts
// inside its scrolling area (nothing above it out of reach), scrolls to its last line, and
// its caption and OK button stay in sight. (An engine whose window cannot be as narrow as a
// phone, WebKitGTK's, shows the boxes of the screens it can be.)
const {check, runBrowserTest, sceneFrames} = require('./support');

const screens = [
  {what: 'a phone turned', viewport: {width: 740, height: 300, deviceScaleFactor: 2, isMobile: true, hasTouch: true}},
  {what: 'a narrow phone', viewport: {width: 320, height: 480, deviceScaleFactor: 2, isMobile: true, hasTouch: true}},
  {what: '400 % zoom', viewport: {width: 320, height: 180, deviceScaleFactor: 4}},
];

// Where the open box's parts lie, with its text scrolled to its start and to its end.
function boxLayout(page) {
  return page.evaluate(() => {
    const box = document.querySelector('.backdrop .box');
    if (!box) return null;
    const body = box.querySelector('.box-body');
    const text = box.querySelector('.box-text');
    const rect = element => {
      const r = element.getBoundingClientRect();
      return {top: r.top, bottom: r.bottom, left: r.left, right: r.right};
    };
    body.scrollTop = 0;
    const start = {body: rect(body), text: rect(text)};
    body.scrollTop = body.scrollHeight;
    const end = {body: rect(body), text: rect(text)};
    body.scrollTop = 0;
    const style = getComputedStyle(body);
    return {
      box: rect(box),
      caption: rect(box.querySelector('.box-caption')),
      buttons: Array.from(box.querySelectorAll('.box-buttons button'), rect),
      start,
      end,
      padding: parseFloat(style.paddingBottom),
      scrolls: body.scrollHeight > body.clientHeight,
      innerWidth,
      innerHeight,
    };
  });
}

function layoutFaults(layout) {
  const faults = [];
  const onScreen = r =>
      r.left >= 0 && r.top >= 0 && r.right <= layout.innerWidth && r.bottom <= layout.innerHeight;
  if (!onScreen(layout.box)) faults.push(`the box spans ${JSON.stringify(layout.box)}`);
  if (!onScreen(layout.caption)) faults.push('its caption is off the screen');
  for (const button of layout.buttons) {
    if (!onScreen(button) || button.bottom > layout.box.bottom) faults.push('a button is out of sight');
  }
  const {start, end} = layout;
  if (start.text.top < start.body.top - 0.5) {
    faults.push(`its text starts at ${start.text.top}, above its scrolling area's ${start.body.top}`);
  }
  if (end.text.bottom > end.body.bottom + 0.5) {
    faults.push(`scrolled to its end, its text ends at ${end.text.bottom}, below its area's ${end.body.bottom}`);
  }
  return faults;
}

runBrowserTest('box_fit', async (test) => {
  const second = 1767225600;
  const frames = sceneFrames(test, second);
  const server = await test.serve();
  const browser = await test.launch();
  const game = await test.newGamePage(browser, 'box-fit', {second});
  await game.open(server.url);
  await game.waitForTitle(frames.title);

  let scrolled = 0;
  const shown = screens.filter(s => s.viewport.width >= 447 || test.engine.offers('phoneWidth'));
  for (const screen of shown) {
    // A change of touch or mobile emulation reloads the page: the game starts again.
    await game.page.setViewport(screen.viewport);
    await game.waitForTitle(frames.title);
    await game.chooseMenu('ヘルプ(H)', 'バージョン情報(V)');
    const found = await game.waitFor(`${screen.what}: the version box does not fit`, async () => {
      const layout = await boxLayout(game.page);
      if (!layout) return {done: false, seen: 'no box'};
      const faults = layoutFaults(layout);
      const {width, height} = screen.viewport;
      if (layout.innerWidth !== width || layout.innerHeight !== height) {
        faults.push(`the screen is ${layout.innerWidth} × ${layout.innerHeight}, not ${width} × ${height}`);
      }
      return {done: faults.length === 0, layout, seen: faults.join('; ')};
    }, 10000);
    if (found.layout.scrolls) ++scrolled;
    await game.shot(`version-${screen.viewport.width}x${screen.viewport.height}`);
    await game.clickBoxButton('OK');
    await game.waitForNoBox();
  }
  // The shortest screens must make the box scroll, or the test shows nothing of that.
  const short = shown.filter(s => s.viewport.height <= 300).length;
  check(scrolled >= short, `the version box scrolled on ${scrolled} of ${shown.length} screens`);
});
