// Says so on the page when the loader (start.js) never runs: its file failed to arrive
// (an error from the server, a cut or a damaged download), or it or the style sheet
// stalls. Loaded asynchronously and on its own, so that nothing waits for it and the
// game starts without it. start.js marks that it runs in window.tobimekuStart.
(function() {
  'use strict';
  // A stalled file ends the wait after this long, as start.js's own downloads do.
  var WATCHDOG_MS = 10000;
  var state = window.tobimekuStart = window.tobimekuStart || {};
  if (state.started || state.failed) return;

  // Reloading helps only with fresh copies of what failed: a damaged file under a hashed
  // name would be kept for a year. The page's own scripts and style sheets, any of which
  // may have failed, are asked for again past the browser's cache, for a few seconds at
  // most, before the page reloads.
  function reloadFresh() {
    var files = Array.prototype.map.call(
        document.querySelectorAll('script[src], link[rel="stylesheet"]'),
        function(element) { return element.src || element.href; });
    var controller = new AbortController();
    setTimeout(function() { controller.abort(); }, 5000);
    Promise.all(files.map(function(url) {
      return fetch(url, {cache: 'reload', signal: controller.signal})
          .then(function(response) { return response.arrayBuffer(); })
          .catch(function() {});
    })).then(function() { location.reload(); });
  }

  function fail(sentence, detail) {
    if (state.started || state.failed) return;
    state.failed = true;
    clearTimeout(state.guard);
    var loading = document.getElementById('loading');
    if (loading) loading.hidden = true;
    document.getElementById('failure-text').textContent = sentence;
    document.getElementById('failure-detail').textContent = detail;
    var retry = document.getElementById('failure-retry');
    retry.hidden = false;
    retry.addEventListener('click', reloadFresh, {once: true});
    document.getElementById('failure').hidden = false;
    retry.focus();
  }

  // The document's DOMContentLoaded comes only once its deferred scripts, start.js among
  // them, have run or failed: come without it having begun, it failed. (The document may
  // be read to its end before then: its state says nothing of the deferred scripts.)
  function parsed() {
    fail('トビメクのファイルを読み込めませんでした。\n接続を確かめて、再読み込みしてください。',
        '起動用のファイル (start.js) が届きませんでした。');
  }
  var navigation = performance.getEntriesByType('navigation')[0];
  if (navigation && navigation.domContentLoadedEventStart > 0) {
    parsed();
  } else {
    document.addEventListener('DOMContentLoaded', parsed);
  }

  // Still no loader: a file hangs. A style sheet still on its way holds back both the
  // loader and any painting of the page, so it goes first: the sentence shows unstyled.
  state.guard = setTimeout(function() {
    if (state.started) return;
    var sheets = document.querySelectorAll('link[rel="stylesheet"]');
    var hanging = Array.prototype.filter.call(sheets, function(link) { return !link.sheet; });
    hanging.forEach(function(link) { link.remove(); });
    fail('通信が止まったため、トビメクを読み込めませんでした。\n' +
            '接続を確かめて、再読み込みしてください。',
        (hanging.length ? 'スタイルシート' :
            !window.tobimekuStorage ? '保存用のファイル (storage.js)' :
                                      '起動用のファイル (start.js)') + 'が ' +
            WATCHDOG_MS / 1000 + ' 秒以上届きませんでした。');
  }, Math.max(1000, WATCHDOG_MS - performance.now()));
})();
