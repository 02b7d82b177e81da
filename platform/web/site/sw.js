// The offline cache: after the first visit the game plays without a network, and a new
// version arrives whole or not at all.
//
// Each attempt to install a version fills a cache of its own, named after the version, the
// attempt and the site's path. Installing fetches every file of the version and fails
// unless each arrives whole and matches its hash and reads back whole from the cache; only
// then is the cache marked complete and does the worker take over, and only then are older
// versions' caches, and this version's attempts cut short, deleted. A cache that an attempt
// left incomplete is never written into or read from again: a browser may keep the entries
// of a cut install in a state that its next install sees but a page does not. A page is
// answered the page of the worker's version from its cache, and the page names its files
// by their content's hash, so whatever it asks for is of its own version: a player plays
// one version or the other, never a mix. The network answers only what no complete
// version holds.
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
// ever deleted (including that of the first offline cache, named "tobimeku-1 <scope>", and
// those named "tobimeku <version> <scope>", one per version, before each attempt had its
// own). A name's second word is its version.
const SCOPE = self.registration.scope;
const ours = (name) => name.startsWith('tobimeku') && name.endsWith(' ' + SCOPE);
const versionOf = (name) => name.split(' ')[1];
// A name no other attempt has had.
const attemptCache = () => `tobimeku ${VERSION} ${Date.now().toString(36)}-${
  Math.random().toString(36).slice(2, 10)} ${SCOPE}`;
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

// When a cache of this copy was completed; null for an install cut short.
async function completedAt(name) {
  const mark = await (await caches.open(name)).match(COMPLETE);
  return mark ? (await mark.json()).at : null;
}

// This copy's complete caches, each with when it was completed, the latest first.
async function completeCaches() {
  const complete = [];
  for (const name of await caches.keys()) {
    if (!ours(name)) continue;
    const at = await completedAt(name);
    if (at !== null) complete.push({name, at});
  }
  return complete.sort((a, b) => b.at - a.at);
}

// The name of this version's complete cache, once there is one (null before): set by the
// install that completed it, or found again by a worker started later.
let ownCache = null;
async function ownCacheName() {
  if (ownCache === null) {
    const own = (await completeCaches()).find((kept) => versionOf(kept.name) === VERSION);
    if (own) ownCache = own.name;
  }
  return ownCache;
}

// A file by its hashed name from any complete cache of this copy, or null.
async function fromAnyVersion(url) {
  for (const {name} of await completeCaches()) {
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

// Every file of this version but those fetched on demand, read back from `cache`, whole;
// an error otherwise.
async function checkWhole(cache) {
  for (const [path, [size]] of Object.entries(FILES)) {
    if (onDemand(path)) continue;
    const kept = await cache.match(new URL(path, SCOPE).href);
    const bytes = kept ? (await kept.arrayBuffer()).byteLength : null;
    if (bytes !== size) throw new Error(`${path}: ${bytes} bytes kept where ${size} were put`);
  }
}

async function install(name) {
  const cache = await caches.open(name);
  // One file after the other: a failure stops the rest. A file with a hashed name that a
  // complete version already holds is not downloaded again, and those that an attempt cut
  // short did download mostly come again from the browser's HTTP cache.
  for (const [path, [size, hash]] of Object.entries(FILES)) {
    const url = new URL(path, SCOPE).href;
    const kept = hashedName.test(path) ? await fromAnyVersion(url) : null;
    const body = kept && (await kept.arrayBuffer());
    if (body && body.byteLength === size) {
      await cache.put(url, keptResponse(body, kept.headers));
    } else if (!onDemand(path)) {
      await cache.put(url, await download(url, path, size, hash));
    }
  }
  await checkWhole(cache);
  await cache.put(COMPLETE, new Response(JSON.stringify({version: VERSION, at: Date.now()})));
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const name = attemptCache();
    try {
      await install(name);
    } catch (error) {
      await caches.delete(name);
      throw error;
    }
    ownCache = name;
    // Whole, it takes over at once: see above.
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    // The last complete version before this one stays, for its pages still playing; this
    // version's other attempts, and every other cache of this copy, go.
    const own = await ownCacheName();
    const previous = (await completeCaches()).find((kept) => versionOf(kept.name) !== VERSION);
    const stay = [own, previous && previous.name];
    await Promise.all((await caches.keys())
        .filter((name) => ours(name) && !stay.includes(name))
        .map((name) => caches.delete(name)));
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
      const own = await ownCacheName();
      if (own) await (await caches.open(own)).put(url, response.clone());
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
    const ownName = mine ? await ownCacheName() : null;
    const own = ownName ? await (await caches.open(ownName)).match(url) : null;
    const kept = own || (hashedName.test(path) ? await fromAnyVersion(url) : null);
    if (kept) return kept;
    if (mine && onDemand(path)) return fetchAndKeep(url, path);
    return fetch(request);
  })());
});
