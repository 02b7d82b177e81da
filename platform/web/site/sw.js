// The offline cache: after the first visit the game plays without a network, and a new
// version arrives whole or not at all.
//
// Each version of the site has a cache of its own, named after the version and the site's
// path. Installing fetches every file of the version and fails unless each arrives whole
// and matches its hash; only then does the worker take over, and only then are older
// versions' caches deleted. A page is answered the page of the worker's version from its
// cache, and the page names its files by their content's hash, so whatever it asks for
// is of its own version: a player plays one version or the other, never a mix. The
// network answers only what no complete version holds.
//
// The slices of the font (fonts/slices) are no part of a complete version: a page fetches
// one only when a text needs one of its characters. The worker keeps each once it has
// passed through it, checked as the others are, and hands the slices kept for an older
// version on to the next one that has them.
//
// A new version takes over as soon as it is complete, while pages of the version before
// may still play: the cache of that version stays until the next update, for whatever
// those pages load later (the icons of a message box), and the next page opened or
// reloaded is the new version.
'use strict';

// Written by scripts/version-site.py: the version, and every file of the site but this
// one, by its path from here: [bytes, hash as in an integrity attribute].
const VERSION = /* version step: version */ null;
const FILES = /* version step: files */ null;

// Caches belong to the whole origin, which may host other sites or another copy of the
// game in another folder: a name holds this copy's scope, and only this copy's caches are
// ever deleted (including that of the first offline cache, named "tobimeku-1 <scope>").
const SCOPE = self.registration.scope;
const CACHE = `tobimeku ${VERSION} ${SCOPE}`;
const ours = (name) => name.startsWith('tobimeku') && name.endsWith(' ' + SCOPE);
// Written into a version's cache last, when every file is in: a cache without it is an
// install cut short. (No file of a site starts with a dot.)
const COMPLETE = new URL('.complete', SCOPE).href;

// The files fetched only when a page needs them, by their path from here.
const onDemand = (path) => path.startsWith('fonts/slices/');

// Names with the content's hash in them (tobimeku.0123456789ab.wasm) hold one content
// for ever: any version's cache may give them to another.
const hashedName = /\.[0-9a-f]{12}\.[^./]+$/;

// What is kept of a response's headers: not how it travelled (its compression and
// length describe the bytes on the wire, not the bytes kept), but its type and the
// security headers the page must keep when it comes from the cache.
const travelHeaders = ['content-encoding', 'content-length', 'transfer-encoding', 'connection',
  'keep-alive', 'date', 'age', 'vary'];

function keptResponse(body, headers) {
  const kept = new Headers();
  for (const [name, value] of headers) {
    if (!travelHeaders.includes(name)) kept.append(name, value);
  }
  return new Response(body, {status: 200, statusText: 'OK', headers: kept});
}

// A file by its hashed name from any cache of this copy, or null.
async function fromAnyVersion(url) {
  for (const name of await caches.keys()) {
    if (!ours(name)) continue;
    const kept = await (await caches.open(name)).match(url);
    if (kept) return kept;
  }
  return null;
}

// A file of this version from the server, whole and with its hash, or an error. The
// hashed names come from the browser's HTTP cache where the page has just loaded them,
// so that a first visit does not download the game twice; the other names are asked of
// the server again, as a copy from an older version would fail its hash. A copy from the
// HTTP cache that fails (a damaged file kept there) is asked for past it once more.
async function download(url, path, size, hash) {
  const fetchWhole = async (cache) => {
    const response = await fetch(url, {cache, integrity: hash, credentials: 'same-origin'});
    if (response.status !== 200) throw new Error(`${path}: HTTP ${response.status}`);
    const body = await response.arrayBuffer();
    if (body.byteLength !== size) {
      throw new Error(`${path}: ${body.byteLength} bytes where ${size} were expected`);
    }
    return keptResponse(body, response.headers);
  };
  if (!hashedName.test(path)) return fetchWhole('no-cache');
  return fetchWhole('default').catch(() => fetchWhole('reload'));
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // One file after the other: a failure stops the rest, and a cache half filled by an
    // install that was cut off is taken up where it stopped. A file with a hashed name
    // that another version already holds is not downloaded again.
    for (const [path, [size, hash]] of Object.entries(FILES)) {
      const url = new URL(path, SCOPE).href;
      if (await cache.match(url)) continue;
      const kept = hashedName.test(path) ? await fromAnyVersion(url) : null;
      const body = kept && (await kept.arrayBuffer());
      if (body && body.byteLength === size) {
        await cache.put(url, keptResponse(body, kept.headers));
      } else if (!onDemand(path)) {
        await cache.put(url, await download(url, path, size, hash));
      }
    }
    await cache.put(COMPLETE, new Response(JSON.stringify({version: VERSION, at: Date.now()})));
    // Whole, it takes over at once: see above.
    await self.skipWaiting();
  })());
});

// When this copy's other caches were completed, by name; null for an install cut short.
async function completedAt(name) {
  const mark = await (await caches.open(name)).match(COMPLETE);
  return mark ? (await mark.json()).at : null;
}

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    // The last complete version before this one stays, for its pages still playing.
    const others = [];
    for (const name of await caches.keys()) {
      if (name !== CACHE && ours(name)) others.push({name, at: await completedAt(name)});
    }
    const previous = others.filter((other) => other.at !== null)
        .sort((a, b) => b.at - a.at)[0];
    await Promise.all(others.filter((other) => other !== previous)
        .map((other) => caches.delete(other.name)));
    // Pages opened before this worker was installed use it too, from now on.
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  // A page that finds this version waiting asks it to take over before it loads the game.
  if (event.data === 'take-over') self.skipWaiting();
  // Which version answers a page (for its tests, and for anyone looking).
  if (event.data === 'version' && event.ports[0]) event.ports[0].postMessage(VERSION);
});

// A request's path from the scope, or null for one outside it; the scope itself is the
// page.
function scopePath(request) {
  const url = new URL(request.url);
  const scope = new URL(SCOPE);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  return decodeURIComponent(url.pathname.slice(scope.pathname.length)) || 'index.html';
}

// The on-demand files being fetched, by URL: two pages asking at once share one download.
const fetching = new Map();

// An on-demand file of this version from the server, checked, and kept in this version's
// cache once whole; an error otherwise.
function fetchAndKeep(url, path) {
  if (!fetching.has(url)) {
    const [size, hash] = FILES[path];
    fetching.set(url, (async () => {
      const response = await download(url, path, size, hash);
      await (await caches.open(CACHE)).put(url, response.clone());
      return response;
    })().finally(() => fetching.delete(url)));
  }
  return fetching.get(url).then((response) => response.clone());
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const path = scopePath(request);
  const mine = path !== null && Object.prototype.hasOwnProperty.call(FILES, path);
  // Anything else than this version's files and hashed names is left to the network.
  if (!mine && !(path !== null && hashedName.test(path))) return;
  event.respondWith((async () => {
    const url = new URL(path, SCOPE).href;
    const own = mine ? await (await caches.open(CACHE)).match(url) : null;
    const kept = own || (hashedName.test(path) ? await fromAnyVersion(url) : null);
    if (kept) return kept;
    if (mine && onDemand(path)) return fetchAndKeep(url, path);
    return fetch(request);
  })());
});
