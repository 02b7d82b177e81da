'use strict';
// Versions of the site, for the tests: what scripts/version-site.py made (the version and
// every file with its size and hash, as sw.js lists them; a file's name in it by its plain
// name), a new version made by the same step from the build's unversioned site with a file
// changed, and in a page the version it runs and the offline cache's workers.
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const {TestFailure} = require('./support');

const versionStep = path.resolve(__dirname, '../../../scripts/version-site.py');
const hashedName = /\.[0-9a-f]{12}(\.[^./]+)$/;

function readSite(folder) {
  const worker = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
  const version = /^const VERSION = (".*");$/m.exec(worker);
  const files = /^const FILES = (\{.*\});$/m.exec(worker);
  if (!version || !files)
    throw new TestFailure(`${folder}/sw.js holds no version: not a versioned site`);
  const listing = JSON.parse(files[1]);
  const byPlainName = {};
  for (const name of Object.keys(listing)) byPlainName[name.replace(hashedName, '$1')] = name;
  return {
    folder,
    version: JSON.parse(version[1]),
    files: listing,
    // tobimeku.wasm → tobimeku.0123456789ab.wasm
    name(plain) {
      if (!byPlainName[plain]) throw new TestFailure(`the site in ${folder} has no ${plain}`);
      return byPlainName[plain];
    },
  };
}

// The build's unversioned site copied, changed by change(folder), and versioned.
function makeVersion(test, change) {
  const work = test.tempFolder('version');
  const unversioned = path.join(work, 'unversioned');
  const versioned = path.join(work, 'site');
  fs.cpSync(path.join(test.buildFolder, 'unversioned-site'), unversioned, {recursive: true});
  change(unversioned);
  const run =
      childProcess.spawnSync('python3', [versionStep, unversioned, versioned], {encoding: 'utf8'});
  if (run.status !== 0) {
    throw new TestFailure(
        `version-site.py ended with ${run.status ?? run.signal}: ${run.stderr.trim()}`);
  }
  return readSite(versioned);
}

function leb128(value) {
  const bytes = [];
  do {
    let byte = value & 0x7F;
    value >>>= 7;
    if (value) byte |= 0x80;
    bytes.push(byte);
  } while (value);
  return bytes;
}

// A custom section at the end of a WebAssembly module: the module runs as before, but its
// bytes, and so its version, differ.
function appendWasmSection(file, name, text) {
  const payload =
      Buffer.concat([Buffer.from(leb128(name.length)), Buffer.from(name), Buffer.from(text)]);
  fs.appendFileSync(file, Buffer.concat([Buffer.from([0, ...leb128(payload.length)]), payload]));
}

// The version the page runs, as its <html> says.
function pageVersion(game) {
  return game.page.evaluate(() => document.documentElement.dataset.version);
}

// The offline cache's workers for the page: the version of the one controlling it (by its
// own answer), and those of its registration that are active, waiting or installing, each
// by its state; and the names of the caches of the origin.
function workers(game) {
  return game.page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    const state = worker => (worker ? worker.state : null);
    const controller = navigator.serviceWorker.controller;
    const version = !controller ? null : await new Promise(resolve => {
      const channel = new MessageChannel();
      channel.port1.onmessage = event => resolve(event.data);
      controller.postMessage('version', [channel.port2]);
      setTimeout(() => resolve('no answer'), 5000);
    });
    return {
      controlled: Boolean(controller),
      version,
      active: state(registration && registration.active),
      waiting: state(registration && registration.waiting),
      installing: state(registration && registration.installing),
      caches: await caches.keys(),
    };
  });
}

async function waitUntilControlled(game, timeoutMs = 30000) {
  await game.waitFor('no service worker controls the page', async () => {
    const now = await workers(game);
    return {done: now.controlled, seen: JSON.stringify(now)};
  }, timeoutMs, 200);
}

module.exports = {
  readSite,
  makeVersion,
  appendWasmSection,
  pageVersion,
  workers,
  waitUntilControlled
};
