'use strict';
// The site offline: after a first visit its service worker controls the page and holds
// the game's files, so with the server gone a reload still starts the game to its title,
// every file of it answered by the worker's cache. The first visit downloads no file
// twice: the worker's install takes what the page loaded from the browser's HTTP cache.
const http = require('http');
const {check, runBrowserTest, sceneFrames} = require('./support');
const {readSite, pageVersion, waitUntilControlled} = require('./site_version');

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
  const site = readSite(test.siteFolder);
  const gameFiles = ['tobimeku.js', 'tobimeku.wasm', 'tobimeku.data'].map(site.name);
  const frames = sceneFrames(test, second);
  const server = await test.serve();
  const browser = await test.launch();
  const game = await test.newGamePage(browser, 'game', {second});
  await game.open(server.url);
  await game.waitForTitle(frames.title);
  const version = await pageVersion(game);
  check(
      version === site.version, `the page runs version ${version}, not the site's ${site.version}`);
  await waitUntilControlled(game);
  await game.shot('first-visit');

  // Once each, where the page and the offline cache share the browser's HTTP cache
  // (engines.js).
  for (const file of test.engine.offers('sharedHttpCache') ? Object.keys(site.files) : []) {
    const downloads = server.served.filter(line => line.startsWith(`GET /${file} 200 `));
    check(
        downloads.length <= 1,
        `the first visit downloaded ${file} ${downloads.length} times: ${downloads.join(', ')}`);
  }
  for (const file of gameFiles) {
    check(
        server.served.some(line => line.startsWith(`GET /${file} 200 `)),
        `the first visit never downloaded ${file}: ${server.served.join(', ')}`);
  }

  await server.stop();
  check(!(await answers(server.url)), `${server.url} still answers after the server stopped`);

  // Where the driver tells where each answer came from (engines.js), every file of the
  // reload came from the offline cache; elsewhere the title arriving with the server gone
  // says so.
  const answered = new Map();
  const sourceTold = test.engine.offers('responseSource');
  if (sourceTold) {
    game.page.on('response', response => {
      const name = new URL(response.url()).pathname.slice(1) || 'index.html';
      answered.set(
          name, response.fromServiceWorker() ? 'the offline cache' : `HTTP ${response.status()}`);
    });
  }
  await game.reload();
  await game.waitForTitle(frames.title);
  await game.shot('offline-title');
  for (const file of sourceTold ? ['index.html', ...gameFiles] : []) {
    check(
        answered.get(file) === 'the offline cache',
        `offline, ${file} was answered by ${
            answered.get(file) || 'nothing'}, not the offline cache`);
  }
});
