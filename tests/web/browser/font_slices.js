'use strict';
// What the slice tests share: the slices' table as the build cut them (game-font/
// slices.json, scripts/game-font.py), names made of their characters, record files that
// bear those names (tobimeku_record_file), and which slices the server sent.
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const {TestFailure} = require('./support');

// A name holds eight full-width characters at most.
const nameLength = 8;

function sliceTable(test) {
  const file = path.join(test.buildFolder, 'game-font', 'slices.json');
  return JSON.parse(fs.readFileSync(file, 'utf8')).slices;
}

// The first character of a slice's unicode-range ("U+4E9C-4E9D,...").
function firstCharacter(slice) {
  return String.fromCodePoint(parseInt(/^U\+([0-9A-F]+)/i.exec(slice.characters)[1], 16));
}

// Names holding the first character of every slice, in the slices' order.
function slicedNames(test) {
  const characters = sliceTable(test).map(firstCharacter);
  const names = [];
  for (let first = 0; first < characters.length; first += nameLength) {
    names.push(characters.slice(first, first + nameLength).join(''));
  }
  return names;
}

// A record file whose places bear the names, the first name first; with `from` (a record
// file), that file with the names put in.
function recordWith(test, names, from = null) {
  const file = path.join(test.tempFolder('record'), 'record.rck');
  const program = path.join(test.buildFolder, 'tobimeku_record_file.js');
  const run = childProcess.spawnSync(
      process.execPath,
      ['--no-experimental-fetch', program, file, ...(from ? ['--from', from] : []), ...names],
      {encoding: 'utf8'});
  if (run.status !== 0) {
    throw new TestFailure(
        `tobimeku_record_file ended with ${run.status ?? run.signal}: ${run.stderr.trim()}`);
  }
  return file;
}

// The slices the server sent, as "GET <path> <status> <bytes>".
function sliceRequests(server) {
  return server.served.filter(line => line.startsWith('GET /fonts/slices/'));
}

module.exports = {
  sliceTable,
  firstCharacter,
  slicedNames,
  recordWith,
  sliceRequests
};
