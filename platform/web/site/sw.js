// The offline cache: after the first visit the game plays without a network. Installing
// copies every file of the site into a cache; afterwards every request goes to the network
// first, so that a new version arrives whole (its tobimeku.js and tobimeku.wasm must
// match: one from a cache beside the other from the server would not start), and the
// cached copy answers only when the network does not.
'use strict';

// Every file of the site, by its path relative to this script (sw.js itself the browser
// keeps on its own). Without any of the game's files the offline copy could not start,
// so installing fails unless all of them arrive.
const GAME_FILES = [
  './',
  'index.html',
  'start.js',
  'tobimeku.css',
  'tobimeku.js',
  'tobimeku.wasm',
  'tobimeku.data',
  'manifest.webmanifest',
  'icons/tobimeku.svg',
  'icons/tobimeku-32.png',
  'icons/tobimeku-192.png',
  'icons/tobimeku-512.png',
  'icons/warning.svg',
  'icons/question.svg',
  'icons/information.svg',
];
// The texts that travel with the game: kept too, but a copy of the site without one
// (a build that did not write the notices) still plays offline.
const TEXT_FILES = [
  'LICENSE.txt',
  'LICENSE-ART.txt',
  'THIRD-PARTY-NOTICES.txt',
  'fonts/LICENSE-IPAfont.txt',
  'fonts/Readme_IPAfont00303.txt',
];

// Caches belong to the whole origin, which may host other sites or another copy of the
// game in another folder: the name holds this copy's scope, and only this copy's older
// caches are ever deleted. Raise the layout number when what the cache holds changes
// shape; new versions of the files themselves replace their entries in place.
const PREFIX = 'tobimeku-';
const LAYOUT = '1';
const SCOPE = self.registration.scope;
const CACHE = PREFIX + LAYOUT + ' ' + SCOPE;

// Asks the server again instead of taking the browser's HTTP cache, whose copies of
// tobimeku.js and tobimeku.wasm could come from two different versions. A navigation
// cannot be re-made with other options; the browser revalidates those itself.
function fresh(request) {
  return request.mode === 'navigate' ? request : new Request(request, {cache: 'no-cache'});
}

// The entry a response is kept under: its address without the query, since the site's
// files do not vary with one, and one entry a file keeps the cache from growing.
function cacheKey(request) {
  const url = new URL(request.url);
  url.search = '';
  return url.href;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(GAME_FILES.map((path) => new Request(path, {cache: 'no-cache'})));
    await Promise.all(TEXT_FILES.map((path) =>
      cache.add(new Request(path, {cache: 'no-cache'})).catch(() => {})));
    // The page that registered this worker can play offline at once, and a new version
    // takes over without waiting for every tab of the old one to close.
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names
      .filter((name) => name !== CACHE && name.startsWith(PREFIX) && name.endsWith(' ' + SCOPE))
      .map((name) => caches.delete(name)));
    // Pages opened before this worker was installed use it too, from now on.
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  // Other origins and anything but reading are left to the browser.
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    try {
      const response = await fetch(fresh(request));
      // Only whole, successful answers replace what is kept (a partial or an error page
      // must not stand in for the file offline).
      if (response.status === 200 && response.type === 'basic') {
        const copy = response.clone();
        event.waitUntil(caches.open(CACHE).then((cache) => cache.put(cacheKey(request), copy)));
      }
      return response;
    } catch (networkError) {
      const cache = await caches.open(CACHE);
      const kept = await cache.match(request, {ignoreSearch: true, ignoreVary: true});
      if (kept) return kept;
      throw networkError;
    }
  })());
});
