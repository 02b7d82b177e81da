// Starts the game in the page: says so plainly where the browser cannot run it, shows the
// progress while the game's files arrive, hands the game's own face to the page for its
// menus, boxes and name field, and registers the offline cache (sw.js).
(function() {
  'use strict';
  var loading = document.getElementById('loading');
  var text = document.getElementById('loading-text');
  var progress = document.getElementById('loading-progress');

  function say(sentence) {
    text.textContent = sentence;
    progress.hidden = true;
    loading.hidden = false;
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    say('このブラウザは WebAssembly に対応していないため、トビメクを遊べません。');
    return;
  }

  window.Module = {
    // "Downloading data... (received/total)" while the artwork and the font arrive.
    setStatus: function(status) {
      var counts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(status || '');
      if (counts) {
        progress.max = Number(counts[2]);
        progress.value = Number(counts[1]);
      }
    },
    onRuntimeInitialized: function() {
      if (!window.FontFace || !document.fonts) return;
      var face = new FontFace('TobimekuGothic', Module.FS.readFile('/fonts/ipag.ttf').buffer);
      face.load().then(function(loaded) { document.fonts.add(loaded); }, function() {});
    },
    onAbort: function() {
      say('トビメクを起動できませんでした。ページを読み込み直してください。');
    },
  };

  var script = document.createElement('script');
  script.src = 'tobimeku.js';
  script.onerror = function() {
    say('トビメクのファイルを読み込めませんでした。ページを読み込み直してください。');
  };
  document.body.append(script);

  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch(function() {});
  }
})();
