// The player's folder in the browser's storage, and one game at a time (linked with
// --js-library; web_page.h declares the calls).
//
// The ranking is the player's: the folder is read from IndexedDB only by the tab that holds
// the game, and written back only when it was read whole. A tab whose storage could not be
// read (a private window, blocked or missing IndexedDB) still plays, says once that its
// ranking is not kept, and writes nothing that could replace what storage holds. Every
// write is one transaction holding the whole folder, so a full quota or a closed tab
// leaves the stored folder as it was before, never half of it.
//
// Names carry the site's path: two copies of the game on one host keep two rankings and
// may run side by side.

var LibraryTobimekuStorage = {
  $TobimekuStorage: {
    refused: false,   // another tab has the game
    refusal: '',      // what the page says then
    lockless: false,  // nothing can keep one game per browser: nothing is kept either
    database: null,   // open IndexedDB connection, only while the folder may be written
    folder: '',       // the player's folder in the page's file system
    writing: false,
    writeAgain: false,
    written: [],      // callbacks waiting for the next write to end
    releaseLock: null,
    noticeShown: false,
    persistAsked: false,

    // The folder the site is served from ("/", "/games/tobimeku/").
    sitePath: function() { return new URL('.', location.href).pathname; },
    lockName: function() { return 'tobimeku-game ' + TobimekuStorage.sitePath(); },
    databaseName: function() { return 'tobimeku ' + TobimekuStorage.sitePath(); },

    // Once per page: the player learns the ranking will not outlive the page.
    notice: function(why) {
      var storage = TobimekuStorage;
      console.warn('トビメク: the ranking is not kept in this browser:', why);
      if (storage.noticeShown) return;
      storage.noticeShown = true;
      var root = document.getElementById('game') || document.body;
      var notice = document.createElement('div');
      notice.className = 'storage-notice';
      notice.setAttribute('role', 'status');
      var text = document.createElement('p');
      text.textContent = 'このブラウザにはランキングを保存できません。' +
          '遊ぶことはできますが、ランキングはページを閉じると消えます。';
      var close = document.createElement('button');
      close.type = 'button';
      close.textContent = '閉じる';
      close.addEventListener('click', function() { notice.remove(); });
      notice.append(text, close);
      root.prepend(notice);
    },

    // Calls done(true) when this page holds the game, done(false) when another tab does.
    // Web Locks hold the game for as long as the page or the game lives; where the browser
    // has none (plain http, older browsers), tabs ask one another over a BroadcastChannel.
    takeLock: function(done) {
      var storage = TobimekuStorage;
      if (navigator.locks && navigator.locks.request) {
        navigator.locks.request(storage.lockName(), {ifAvailable: true}, function(lock) {
          if (!lock) {
            done(false);
            return undefined;
          }
          return new Promise(function(release) {
            storage.releaseLock = release;
            done(true);
          });
        }).catch(function(error) {
          console.warn('トビメク: the one-tab lock failed:', error);
          storage.askOtherTabs(done);
        });
        return;
      }
      storage.askOtherTabs(done);
    },

    // The fallback for one game at a time: a tab that plays answers every tab that asks;
    // a tab that asks and hears nobody within a short while plays. Two tabs asking at once
    // hear each other's question, and the one with the smaller ticket plays.
    askOtherTabs: function(done) {
      var storage = TobimekuStorage;
      if (typeof BroadcastChannel !== 'function') {
        // Nothing can tell this tab from another: it plays, but keeps no ranking, so it
        // cannot take back what another tab stored.
        storage.lockless = true;
        done(true);
        return;
      }
      var channel = new BroadcastChannel(storage.lockName());
      var ticket = Math.random();
      var playing = false;
      var settled = false;
      var settle = function(mine) {
        if (settled) return;
        settled = true;
        playing = mine;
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
    },

    // The lock and the stored folder are asked for as soon as the game's script runs,
    // while its module is instantiated and its data unpacked: main finds them answered
    // (tobimeku_page_take_game_lock, tobimeku_page_load_storage) instead of waiting for
    // the browser's storage in turn. The database opens (made on first use) while the lock
    // is asked for; nothing is read from it before the lock is this tab's.
    begin: function() {
      var storage = TobimekuStorage;
      storage.lockAnswer = new Promise(function(resolve) { storage.takeLock(resolve); });
      var opened = new Promise(storage.open);
      storage.folderRead = Promise.all([storage.lockAnswer, opened]).then(function(answers) {
        var open = answers[1];
        if (!answers[0] || storage.lockless) {
          if (storage.database) storage.database.close();
          storage.database = null;
          return null;
        }
        if (open.error) return open;
        return new Promise(function(resolve) {
          storage.readAll(function(files, error) {
            resolve(error ? {error: error} : {files: files, created: open.created});
          });
        });
      });
    },

    // Opens the database: resolves {created} or {error}. `created`: the database is new,
    // so the first version's may hold a ranking.
    open: function(resolve) {
      var storage = TobimekuStorage;
      var request;
      try {
        request = indexedDB.open(storage.databaseName(), 1);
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
        if (blocked) {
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
    },

    // Places the stored folder, as read, into `folder` of the page's file system;
    // done(true) when the folder was read whole and may be written back.
    load: function(folder, done) {
      var storage = TobimekuStorage;
      storage.folder = folder;
      FS.mkdirTree(folder);
      if (storage.lockless) {
        storage.notice('no way to keep one game per browser');
        done(false);
        return;
      }
      var failed = function(why) {
        if (storage.database) storage.database.close();
        storage.database = null;
        storage.notice(why);
        done(false);
      };
      storage.folderRead.then(function(read) {
        if (!read || read.error) {
          failed(read ? read.error : 'the game is not this tab\'s');
          return;
        }
        var place = function(files) {
          try {
            files.forEach(function(file) {
              FS.writeFile(folder + '/' + file.name, file.contents);
              if (file.time) FS.utime(folder + '/' + file.name, file.time, file.time);
            });
          } catch (error) {
            failed(error);
            return;
          }
          done(true);
        };
        if (read.created && !read.files.length) storage.readEarlierStorage(folder, place);
        else place(read.files);
      });
    },

    // Every stored file, or an error when any entry is not a file this page wrote.
    readAll: function(done) {
      var files = [];
      var transaction;
      try {
        transaction = TobimekuStorage.database.transaction('files', 'readonly');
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
    },

    // The first version of the site kept the folder in a database named after the folder
    // itself: a player who played it keeps that ranking. It is only read, never changed.
    readEarlierStorage: function(folder, done) {
      var request;
      try {
        request = indexedDB.open(folder);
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
          var name = String(entry.key).slice(folder.length + 1);
          var contents = entry.value && entry.value.contents;
          if (String(entry.key).startsWith(folder + '/') && /^[^/]+$/.test(name) &&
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
    },

    // Stores the whole folder in one transaction, one write at a time; `done` runs once
    // everything written so far is stored (or could not be).
    save: function(done) {
      var storage = TobimekuStorage;
      if (done) storage.written.push(done);
      if (!storage.database) {
        var waiting = storage.written;
        storage.written = [];
        waiting.forEach(function(callback) { callback(); });
        return;
      }
      if (storage.writing) {
        storage.writeAgain = true;
        return;
      }
      storage.writing = true;
      storage.writeAgain = false;
      var waiting = storage.written;
      storage.written = [];
      var ended = function(error) {
        if (error) storage.notice(error);
        else storage.askToPersist();
        storage.writing = false;
        waiting.forEach(function(callback) { callback(); });
        if (storage.writeAgain || storage.written.length) storage.save(null);
      };
      var transaction;
      try {
        transaction = storage.database.transaction('files', 'readwrite');
        var files = transaction.objectStore('files');
        var names = FS.readdir(storage.folder).filter(function(name) {
          return name !== '.' && name !== '..';
        });
        var kept = [];
        names.forEach(function(name) {
          var path = storage.folder + '/' + name;
          if (!FS.isFile(FS.stat(path).mode)) return;
          kept.push(name);
          files.put({contents: FS.readFile(path), time: FS.stat(path).mtime.getTime()}, name);
        });
        // Files the game removed or renamed go from the storage too.
        var keys = files.getAllKeys();
        keys.onsuccess = function() {
          keys.result.forEach(function(key) {
            if (kept.indexOf(key) < 0) files.delete(key);
          });
        };
      } catch (error) {
        if (transaction) transaction.abort();
        ended(error);
        return;
      }
      transaction.oncomplete = function() { ended(null); };
      transaction.onabort = function() { ended(transaction.error || 'the write was abandoned'); };
    },

    // Once a ranking is stored, the browser is asked not to clear it when space runs low.
    askToPersist: function() {
      var storage = TobimekuStorage;
      if (storage.persistAsked || !navigator.storage || !navigator.storage.persist) return;
      storage.persistAsked = true;
      navigator.storage.persisted()
          .then(function(persisted) { return persisted || navigator.storage.persist(); })
          .catch(function() {});
    },

    // At the game's end: the last write, then the next tab may have the game.
    finish: function(done) {
      var storage = TobimekuStorage;
      if (storage.refused) {
        done();
        return;
      }
      storage.save(function() {
        if (storage.database) storage.database.close();
        storage.database = null;
        if (storage.releaseLock) storage.releaseLock();
        storage.releaseLock = null;
        done();
      });
    },
  },

  $TobimekuStorage__postset: 'TobimekuStorage.begin();',

  tobimeku_page_take_game_lock__deps: ['$TobimekuStorage'],
  tobimeku_page_take_game_lock: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      TobimekuStorage.lockAnswer.then(function(mine) {
        TobimekuStorage.refused = !mine;
        TobimekuStorage.refusal = 'トビメクはほかのタブで開いています。';
        wakeUp(mine ? 1 : 0);
      });
    });
  },

  tobimeku_page_load_storage__deps: ['$TobimekuStorage', '$FS'],
  tobimeku_page_load_storage: function(folder) {
    var path = UTF8ToString(folder);
    return Asyncify.handleSleep(function(wakeUp) {
      TobimekuStorage.load(path, function(kept) { wakeUp(kept ? 1 : 0); });
    });
  },

  tobimeku_page_save_storage__deps: ['$TobimekuStorage'],
  tobimeku_page_save_storage: function() { TobimekuStorage.save(null); },
};

mergeInto(LibraryManager.library, LibraryTobimekuStorage);
