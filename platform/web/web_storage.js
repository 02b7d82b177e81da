// The player's folder in the browser's storage, and one game at a time (linked with
// --js-library; web_page.h declares the calls): the game's side. The page (site/storage.js)
// has asked for the one-game lock and read the stored folder while the game's files
// downloaded; this side places the folder in the page's file system and writes it back.
//
// The ranking is the player's: the folder is written back only when it was read whole. A
// tab whose storage could not be read (a private window, blocked or missing IndexedDB)
// still plays, says once that its ranking is not kept, and writes nothing that could
// replace what storage holds. Every write is one transaction holding the whole folder, so
// a full quota or a closed tab leaves the stored folder as it was before, never half of it.

var LibraryTobimekuStorage = {
  $TobimekuStorage: {
    refused: false,   // another tab has the game
    refusal: '',      // what the page says then
    folder: '',       // the player's folder in the page's file system
    writing: false,
    writeAgain: false,
    written: [],      // callbacks waiting for the next write to end
    noticeShown: false,
    persistAsked: false,

    // The lock, the open database and the folder as read, from the page (site/storage.js).
    page: function() { return window.tobimekuStorage; },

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

    // Places the stored folder, as read, into `folder` of the page's file system;
    // done(true) when the folder was read whole and may be written back.
    load: function(folder, done) {
      var storage = TobimekuStorage;
      var page = storage.page();
      storage.folder = folder;
      FS.mkdirTree(folder);
      if (page.lockless) {
        storage.notice('no way to keep one game per browser');
        done(false);
        return;
      }
      var failed = function(why) {
        page.close();
        storage.notice(why);
        done(false);
      };
      page.folderRead.then(function(read) {
        if (!read || read.error) {
          failed(read ? read.error : 'the game is not this tab\'s');
          return;
        }
        try {
          read.files.forEach(function(file) {
            FS.writeFile(folder + '/' + file.name, file.contents);
            if (file.time) FS.utime(folder + '/' + file.name, file.time, file.time);
          });
        } catch (error) {
          failed(error);
          return;
        }
        done(true);
      });
    },

    // Stores the whole folder in one transaction, one write at a time; `done` runs once
    // everything written so far is stored (or could not be).
    save: function(done) {
      var storage = TobimekuStorage;
      var database = storage.page().database;
      if (done) storage.written.push(done);
      if (!database) {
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
        transaction = database.transaction('files', 'readwrite');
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
        storage.page().giveUp();
        done();
      });
    },
  },

  tobimeku_page_take_game_lock__deps: ['$TobimekuStorage'],
  tobimeku_page_take_game_lock: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      TobimekuStorage.page().lockAnswer.then(function(mine) {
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
