// The one-game lock and the player's stored folder, asked for as soon as the page has been
// read, before the loader: the browser's lock manager and IndexedDB answer while the
// game's files still download, and main finds both answered (web_storage.js, the game's
// side, takes them over) instead of waiting for the browser's storage in turn.
//
// The ranking is the player's: the folder is read from IndexedDB only by the tab that holds
// the game. The database opens (made on first use) while the lock is asked for; nothing is
// read from it before the lock is this tab's. A page that gives up before its game starts
// (start.js: a failed download) lets go of both, so that another tab may have the game.
//
// Names carry the site's path: two copies of the game on one host keep two rankings and
// may run side by side.
(function() {
  'use strict';
  var storage = window.tobimekuStorage = {
    lockAnswer: null,  // resolves true when this page holds the game, false when another tab does
    // Resolves {files}, {error}, or null when the game is not this tab's.
    folderRead: null,
    lockless: false,   // nothing can keep one game per browser: nothing is kept either
    database: null,    // open IndexedDB connection, only while the folder may be written
    releaseLock: null,
    gaveUp: false,     // the page will not play: whatever answers later is let go at once
  };

  // The folder the site is served from ("/", "/games/tobimeku/").
  var sitePath = new URL('.', location.href).pathname;
  var lockName = 'tobimeku-game ' + sitePath;
  var databaseName = 'tobimeku ' + sitePath;

  // Calls done(true) when this page holds the game, done(false) when another tab does.
  // Web Locks hold the game for as long as the page or the game lives; where the browser
  // has none (plain http, older browsers), tabs ask one another over a BroadcastChannel.
  function takeLock(done) {
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request(lockName, {ifAvailable: true}, function(lock) {
        if (!lock || storage.gaveUp) {
          done(false);
          return undefined;
        }
        return new Promise(function(release) {
          storage.releaseLock = release;
          done(true);
        });
      }).catch(function(error) {
        console.warn('トビメク: the one-tab lock failed:', error);
        askOtherTabs(done);
      });
      return;
    }
    askOtherTabs(done);
  }

  // The fallback for one game at a time: a tab that plays answers every tab that asks;
  // a tab that asks and hears nobody within a short while plays. Two tabs asking at once
  // hear each other's question, and the one with the smaller ticket plays.
  function askOtherTabs(done) {
    if (typeof BroadcastChannel !== 'function') {
      // Nothing can tell this tab from another: it plays, but keeps no ranking, so it
      // cannot take back what another tab stored.
      storage.lockless = true;
      done(true);
      return;
    }
    var channel = new BroadcastChannel(lockName);
    var ticket = Math.random();
    var playing = false;
    var settled = false;
    var settle = function(mine) {
      if (settled) return;
      settled = true;
      playing = mine = mine && !storage.gaveUp;
      if (!mine) channel.close();
      else storage.releaseLock = function() { channel.close(); };
      done(mine);
    };
    channel.onmessage = function(event) {
      var message = event.data || {};
      if (message.kind === 'who-plays') {
        if (playing) channel.postMessage({kind: 'playing'});
        else if (!settled && message.ticket < ticket) settle(false);
      } else if (message.kind === 'playing') {
        settle(false);
      }
    };
    channel.postMessage({kind: 'who-plays', ticket: ticket});
    setTimeout(function() { settle(true); }, 300);
  }

  // Opens the database: resolves {created} or {error}. `created`: the database is new, so
  // the first version's may hold a ranking.
  function open(resolve) {
    var request;
    try {
      request = indexedDB.open(databaseName, 1);
    } catch (error) {
      resolve({error: error});
      return;
    }
    var created = false;
    request.onupgradeneeded = function() {
      created = true;
      request.result.createObjectStore('files');
    };
    var blocked = false;
    request.onblocked = function() {
      blocked = true;
      resolve({error: 'the storage is blocked'});
    };
    request.onerror = function() { resolve({error: request.error}); };
    request.onsuccess = function() {
      var database = request.result;
      // Opened after all, once this page had given up on it: nothing may be written
      // through a connection whose folder was never read.
      if (blocked || storage.gaveUp) {
        database.close();
        return;
      }
      // Another version of the site asking for a newer layout: this page lets go.
      database.onversionchange = function() {
        database.close();
        if (storage.database === database) storage.database = null;
      };
      storage.database = database;
      resolve({created: created});
    };
  }

  // Every stored file, or an error when any entry is not a file the game's page wrote.
  function readAll(done) {
    var files = [];
    var transaction;
    try {
      transaction = storage.database.transaction('files', 'readonly');
    } catch (error) {
      done(null, error);
      return;
    }
    var cursor = transaction.objectStore('files').openCursor();
    var bad = null;
    cursor.onsuccess = function() {
      var entry = cursor.result;
      if (!entry) return;
      var value = entry.value;
      if (typeof entry.key !== 'string' || !/^[^/]+$/.test(entry.key) || entry.key === '.' ||
          entry.key === '..' || !value || !(value.contents instanceof Uint8Array)) {
        bad = bad || new Error('a stored entry is not a file: ' + String(entry.key));
      } else {
        files.push({name: entry.key, contents: value.contents, time: value.time});
      }
      entry.continue();
    };
    transaction.oncomplete = function() { done(bad ? null : files, bad); };
    transaction.onerror = function() { done(null, transaction.error); };
    transaction.onabort = function() { done(null, transaction.error); };
  }

  // The first version of the site kept the player's folder in a database named after the
  // folder itself: a player who played it keeps that ranking. It is only read, never
  // changed, and only by a page whose own database was new and empty.
  var EARLIER_FOLDER = '/home/web_user/tobimeku';
  function readEarlierStorage(done) {
    var request;
    try {
      request = indexedDB.open(EARLIER_FOLDER);
    } catch (error) {
      done([]);
      return;
    }
    var none = function() { done([]); };
    request.onupgradeneeded = function() { request.transaction.abort(); };
    request.onerror = none;
    request.onblocked = none;
    request.onsuccess = function() {
      var database = request.result;
      if (!database.objectStoreNames.contains('FILE_DATA')) {
        database.close();
        none();
        return;
      }
      var files = [];
      var transaction = database.transaction('FILE_DATA', 'readonly');
      var cursor = transaction.objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = function() {
        var entry = cursor.result;
        if (!entry) return;
        var name = String(entry.key).slice(EARLIER_FOLDER.length + 1);
        var contents = entry.value && entry.value.contents;
        if (String(entry.key).startsWith(EARLIER_FOLDER + '/') && /^[^/]+$/.test(name) &&
            ArrayBuffer.isView(contents)) {
          files.push({
            name: name,
            contents: new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength),
            time: entry.value.timestamp,
          });
        }
        entry.continue();
      };
      transaction.oncomplete = function() {
        database.close();
        done(files);
      };
      transaction.onerror = function() {
        database.close();
        none();
      };
    };
  }

  // The connection let go once nothing may be written through it: the folder was not
  // read whole (web_storage.js), or the game is not this page's.
  storage.close = function() {
    if (storage.database) storage.database.close();
    storage.database = null;
  };
  // The connection and the game let go: by a page that will not play after all (start.js),
  // and at the game's end, after its last write (web_storage.js).
  storage.giveUp = function() {
    storage.gaveUp = true;
    storage.close();
    if (storage.releaseLock) storage.releaseLock();
    storage.releaseLock = null;
  };

  storage.lockAnswer = new Promise(takeLock);
  var opened = new Promise(open);
  storage.folderRead = Promise.all([storage.lockAnswer, opened]).then(function(answers) {
    var open = answers[1];
    if (!answers[0] || storage.lockless) {
      storage.close();
      return null;
    }
    if (open.error) return open;
    return new Promise(function(resolve) {
      readAll(function(files, error) {
        if (error) {
          resolve({error: error});
        } else if (open.created && !files.length) {
          readEarlierStorage(function(earlier) { resolve({files: earlier}); });
        } else {
          resolve({files: files});
        }
      });
    });
  });
})();
