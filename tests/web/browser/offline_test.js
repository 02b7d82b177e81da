'use strict';
// The site offline: after a first visit its service worker controls the page and holds
// the game's files, so with the server gone a reload still starts the game to its title.
const http = require('http');
const {check, runBrowserTest, sceneFrames} = require('./support');

const second = 1767225600;

// Whether anything still answers at the URL.
function answers(url) {
  return new Promise(resolve => {
    const request = http.get(url, response => {
      response.resume();
      resolve(true);
    });
    request.on('error', () => resolve(false));
    request.setTimeout(2000, () => {
      request.destroy();
      resolve(false);
    });
  });
}

runBrowserTest('offline', async (test) => {
  const frames = sceneFrames(test, second);
  const server = await test.serve();
  const browser = await test.launch();
  const game = await test.newGamePage(browser, 'game', {second});
  await game.open(server.url);
  await game.waitForTitle(frames.title);

  const worker = await game.page.evaluate(() => {
    if (!('serviceWorker' in navigator)) return 'no service workers in this browser';
    return Promise.race([
      navigator.serviceWorker.ready.then(r => `ready, ${r.active && r.active.scriptURL}`),
      new Promise(resolve => setTimeout(() => resolve('not ready within 20 s'), 20000)),
    ]);
  });
  check(worker.startsWith('ready'), `the service worker is ${worker}`);
  await game.waitFor('no service worker controls the page', async () => {
    const controlled = await game.page.evaluate(() => Boolean(navigator.serviceWorker.controller));
    return {done: controlled, seen: 'the page without a controller'};
  }, 10000);
  await game.shot('first-visit');

  await server.stop();
  check(!(await answers(server.url)), `${server.url} still answers after the server stopped`);
  const servedBefore = server.served.length;

  await game.reload();
  await game.waitForTitle(frames.title);
  await game.shot('offline-title');
  check(server.served.length === servedBefore, 'the stopped server served the reload');
});
