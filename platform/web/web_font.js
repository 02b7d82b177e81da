// The game's font face in the page (linked with --js-library; web_page.h declares the
// calls), and when the offline cache may start. The site's first download carries only
// the part of the gothic that draws the game's own texts, at
// /fonts/game/tobimeku-gothic-part.ttf; the whole face (fonts/ipag.ttf of the site) is
// fetched once the first frame is drawn, for the texts a player brings: a typed name, the
// names of a stored ranking. The page's menus, boxes and name field use the same face
// through a FontFace, the part first, the whole once it is there.

var LibraryTobimekuFont = {
  $TobimekuFont: {
    partPath: '/fonts/game/tobimeku-gothic-part.ttf',
    state: 'idle',  // idle, fetching, arrived, failed
    bytes: null,    // the whole face, until it is placed in the file system
    placed: null,   // where it was placed
    waiting: [],    // callbacks for the end of the fetch
    pageFace: null,

    // The page's own texts in the game's face.
    usePageFace: function(bytes) {
      if (!window.FontFace || !document.fonts) return;
      var face = new FontFace('TobimekuGothic', bytes);
      face.load().then(function(loaded) {
        if (TobimekuFont.pageFace) document.fonts.delete(TobimekuFont.pageFace);
        TobimekuFont.pageFace = loaded;
        document.fonts.add(loaded);
      }, function() {});
    },

    fetchWhole: function() {
      var font = TobimekuFont;
      if (font.state === 'fetching' || font.state === 'arrived') return;
      font.state = 'fetching';
      var url = Module.locateFile ? Module.locateFile('fonts/ipag.ttf', '') : 'fonts/ipag.ttf';
      fetch(url, {credentials: 'same-origin'})
          .then(function(response) {
            if (response.status !== 200) throw new Error(url + ': HTTP ' + response.status);
            return response.arrayBuffer();
          })
          .then(function(buffer) {
            font.bytes = new Uint8Array(buffer);
            font.state = 'arrived';
            font.usePageFace(buffer);
          }, function(error) {
            // A later text that needs the whole face asks again.
            console.warn('トビメク: the whole font did not arrive:', error);
            font.state = 'failed';
          })
          .then(function() {
            var waiting = font.waiting;
            font.waiting = [];
            waiting.forEach(function(callback) { callback(); });
            // The offline cache may fetch the site now (start.js): the font is in the
            // browser's HTTP cache, or failed and is the cache's to fetch.
            if (Module.registerOfflineCache) Module.registerOfflineCache();
          });
    },
  },
  $TobimekuFont__deps: ['$FS'],
  $TobimekuFont__postset: 'addOnPreMain(function() {' +
      ' try { TobimekuFont.usePageFace(FS.readFile(TobimekuFont.partPath)); } catch (e) {} });',

  tobimeku_page_fetch_whole_font__deps: ['$TobimekuFont'],
  tobimeku_page_fetch_whole_font: function() { TobimekuFont.fetchWhole(); },

  tobimeku_page_wait_for_whole_font__deps: ['$TobimekuFont', '$FS'],
  tobimeku_page_wait_for_whole_font: function(path) {
    var target = UTF8ToString(path);
    return Asyncify.handleSleep(function(wakeUp) {
      var font = TobimekuFont;
      var place = function() {
        if (font.placed === target) {
          wakeUp(1);
          return;
        }
        if (font.state !== 'arrived') {
          wakeUp(0);
          return;
        }
        try {
          FS.writeFile(target, font.bytes);
          font.placed = target;
          font.bytes = null;
          wakeUp(1);
        } catch (error) {
          wakeUp(0);
        }
      };
      if (font.state === 'arrived') {
        place();
        return;
      }
      font.waiting.push(place);
      if (font.state !== 'fetching') font.fetchWhole();
    });
  },
};

mergeInto(LibraryManager.library, LibraryTobimekuFont);
