// The game's font face in the page (linked with --js-library; web_page.h declares the
// calls). The site's first download carries only the part of the gothic that draws the
// game's own texts, at /fonts/game/tobimeku-gothic-part.ttf with the list of its
// characters beside it; what else a name can hold comes in slices of the face
// (fonts/slices of the site, listed in fonts/slices.json by the characters each holds:
// scripts/game-font.py). A slice is fetched when a text needs one of its characters: one the
// game draws (a stored ranking's names, a name once entered) asks for it and waits a
// moment; the name field asks for what is typed or composed in it. An arrived slice is
// placed in the file system for the game, and added to the page's face, so the page's
// menus, boxes and name field use the same slices. The offline cache keeps each slice
// once fetched (sw.js).

var LibraryTobimekuFont = {
  $TobimekuFont: {
    partPath: '/fonts/game/tobimeku-gothic-part.ttf',
    partCharactersPath: '/fonts/game/tobimeku-gothic-part.txt',
    tablePath: 'fonts/slices.json',
    sliceFolder: '/fonts/slices/',
    family: 'TobimekuGothic',
    waitMs: 2000,  // the longest a text the game draws waits for its slice
    retryMs: 5000,  // a slice that failed is not asked for again sooner
    watchdogMs: 20000,  // a fetch that has not ended by then is given up
    part: null,  // the part's characters, as sorted ranges [first, last]
    table: null,  // {ranges: sorted [first, last, slice], slices: [...]} once fetched
    tableFetch: null,  // the table's fetch while it lasts
    tableFailedAt: null,  // when the table last failed to arrive
    waitedOutAt: null,  // when a text last waited its longest in vain

    // "U+20-7E,U+3000" as sorted ranges [[0x20, 0x7E], [0x3000, 0x3000]].
    parseRanges: function(text) {
      return text.trim().split(',').filter(Boolean).map(function(range) {
        var ends = range.replace(/^U\+/i, '').split('-');
        var first = parseInt(ends[0], 16);
        return [first, ends.length > 1 ? parseInt(ends[1], 16) : first];
      }).sort(function(a, b) { return a[0] - b[0]; });
    },
    // The entry of sorted ranges that holds the code point, or null.
    rangeOf: function(ranges, codePoint) {
      var low = 0;
      var high = ranges.length - 1;
      while (low <= high) {
        var middle = (low + high) >> 1;
        if (codePoint < ranges[middle][0]) {
          high = middle - 1;
        } else if (codePoint > ranges[middle][1]) {
          low = middle + 1;
        } else {
          return ranges[middle];
        }
      }
      return null;
    },

    // A file of this version of the site: its URL and, where the loader knows it, its hash.
    siteFile: function(path) {
      var known = Module.siteFile ? Module.siteFile(path) : null;
      return known ? {url: known[0], integrity: known[2]} : {url: path, integrity: ''};
    },
    fetchSiteFile: function(path) {
      var file = TobimekuFont.siteFile(path);
      var controller = new AbortController();
      var timer = setTimeout(function() { controller.abort(); }, TobimekuFont.watchdogMs);
      return fetch(file.url, {credentials: 'same-origin', integrity: file.integrity,
                              signal: controller.signal})
          .then(function(response) {
            if (response.status !== 200) throw new Error(file.url + ': HTTP ' + response.status);
            return response.arrayBuffer();
          })
          .finally(function() { clearTimeout(timer); });
    },

    // Whether a fetch that failed at `failedAt` (null: never) did so a moment ago.
    failedLately: function(failedAt) {
      return failedAt !== null && performance.now() - failedAt < TobimekuFont.retryMs;
    },

    // The table of slices, fetched once; a failed fetch is tried again later.
    loadTable: function() {
      var font = TobimekuFont;
      if (font.table) return Promise.resolve(font.table);
      if (font.tableFetch) return font.tableFetch;
      if (font.failedLately(font.tableFailedAt)) {
        return Promise.reject(new Error('the table of slices failed a moment ago'));
      }
      font.tableFetch = font.fetchSiteFile(font.tablePath).then(function(buffer) {
        var listed = JSON.parse(new TextDecoder().decode(buffer)).slices;
        var ranges = [];
        var slices = listed.map(function(entry, index) {
          font.parseRanges(entry.characters).forEach(function(range) {
            ranges.push([range[0], range[1], index]);
          });
          return {number: index + 1, file: entry.file, characters: entry.characters,
                  state: 'idle', failedAt: null, waiting: []};
        });
        ranges.sort(function(a, b) { return a[0] - b[0]; });
        font.table = {ranges: ranges, slices: slices};
        return font.table;
      }).catch(function(error) {
        font.tableFailedAt = performance.now();
        throw error;
      }).finally(function() { font.tableFetch = null; });
      return font.tableFetch;
    },

    sliceOf: function(codePoint) {
      var range = TobimekuFont.rangeOf(TobimekuFont.table.ranges, codePoint);
      return range ? TobimekuFont.table.slices[range[2]] : null;
    },
    placedPath: function(slice) {
      return TobimekuFont.sliceFolder + slice.file.split('/').pop();
    },

    // Fetches a slice unless it is on its way, here, or failed a moment ago; `then` is
    // called when it has arrived or failed.
    fetchSlice: function(slice, then) {
      var font = TobimekuFont;
      if (then) slice.waiting.push(then);
      if (slice.state === 'arrived' || slice.state === 'fetching' ||
          (slice.state === 'failed' && font.failedLately(slice.failedAt))) {
        if (slice.state !== 'fetching') font.settle(slice);
        return;
      }
      slice.state = 'fetching';
      performance.mark('tobimeku-slice-asked ' + slice.number);
      font.fetchSiteFile(slice.file).then(function(buffer) {
        FS.mkdirTree(font.sliceFolder);
        FS.writeFile(font.placedPath(slice), new Uint8Array(buffer));
        slice.state = 'arrived';
        performance.mark('tobimeku-slice-arrived ' + slice.number);
        font.addToPage(slice, buffer);
      }).catch(function(error) {
        // A later text that needs the slice asks again.
        console.warn('トビメク: a slice of the font did not arrive:', error);
        slice.state = 'failed';
        slice.failedAt = performance.now();
      }).then(function() { font.settle(slice); });
    },
    settle: function(slice) {
      var waiting = slice.waiting;
      slice.waiting = [];
      waiting.forEach(function(callback) { callback(); });
    },

    // The page's own texts in the game's face: the part, then each slice as it arrives.
    addToPage: function(slice, bytes) {
      if (!window.FontFace || !document.fonts) return;
      var descriptors = slice ? {unicodeRange: slice.characters} : {};
      new FontFace(TobimekuFont.family, bytes, descriptors).load().then(function(loaded) {
        document.fonts.add(loaded);
        // Drawn with the next frame: the name field shows it from then on.
        if (slice) {
          requestAnimationFrame(function() {
            performance.mark('tobimeku-slice-shown ' + slice.number);
          });
        }
      }, function() {});
    },

    // The slices a text needs beyond the part, fetched in the background.
    want: function(text) {
      var font = TobimekuFont;
      var needed = Array.from(text).map(function(c) { return c.codePointAt(0); })
          .filter(function(codePoint) { return !font.rangeOf(font.part || [], codePoint); });
      if (!needed.length) return;
      font.loadTable().then(function() {
        needed.forEach(function(codePoint) {
          var slice = font.sliceOf(codePoint);
          if (slice) font.fetchSlice(slice, null);
        });
      }, function() {});
    },

    // Once the offline cache controls the page, the slices that came before it are
    // asked for again through it (from the browser's HTTP cache), so that it keeps them.
    keepOffline: function() {
      if (!('serviceWorker' in navigator)) return;
      navigator.serviceWorker.addEventListener('controllerchange', function() {
        var table = TobimekuFont.table;
        if (!table) return;
        table.slices.forEach(function(slice) {
          if (slice.state !== 'arrived') return;
          var file = TobimekuFont.siteFile(slice.file);
          fetch(file.url, {credentials: 'same-origin', integrity: file.integrity})
              .then(function(response) { return response.arrayBuffer(); })
              .catch(function() {});
        });
      });
    },

    start: function() {
      var font = TobimekuFont;
      try {
        font.part = font.parseRanges(FS.readFile(font.partCharactersPath, {encoding: 'utf8'}));
        font.addToPage(null, FS.readFile(font.partPath));
      } catch (error) {
        font.part = [];
      }
      font.keepOffline();
    },
  },
  $TobimekuFont__deps: ['$FS'],
  $TobimekuFont__postset: 'addOnPreMain(function() { TobimekuFont.start(); });',

  tobimeku_page_first_frame_drawn: function() {
    if (Module.registerOfflineCache) Module.registerOfflineCache();
  },

  tobimeku_page_wait_for_slice__deps: ['$TobimekuFont', '$FS'],
  tobimeku_page_wait_for_slice: function(codePoint, path, size) {
    return Asyncify.handleSleep(function(wakeUp) {
      var font = TobimekuFont;
      var answered = false;
      var answer = function(result) {
        if (answered) return;
        answered = true;
        clearTimeout(timer);
        wakeUp(result);
      };
      // What has not come by then comes for a later text; while the network is that slow,
      // the texts after it wait for nothing that has not arrived (each character of a
      // text is asked for as it is measured and as it is drawn).
      var patience = font.failedLately(font.waitedOutAt) ? 0 : font.waitMs;
      var timer = setTimeout(function() {
        if (!answered) font.waitedOutAt = performance.now();
        answer(0);
      }, patience);
      font.loadTable().then(function() {
        var slice = font.sliceOf(codePoint);
        if (!slice) {
          answer(-1);
          return;
        }
        font.fetchSlice(slice, function() {
          if (slice.state !== 'arrived') {
            answer(0);
            return;
          }
          stringToUTF8(font.placedPath(slice), path, size);
          answer(1);
        });
      }, function() { answer(0); });
    });
  },
};

mergeInto(LibraryManager.library, LibraryTobimekuFont);
