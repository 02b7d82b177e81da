// Starts the game in the page. Hands over to a newer version of the site that has
// arrived whole and waits (sw.js), then downloads the game's files of this page's version
// itself (the program, its WebAssembly and its data: artwork and font), with the progress
// over all of them, and checks each against its size and hash before the game gets it.
// Whatever stops the game from starting or running (an error from the server, a cut,
// stalled or damaged download, a browser without WebAssembly or its SIMD instructions,
// a crash) ends in a sentence on the page, with a button to reload where that can help.
// Once the game runs it registers the offline cache.
(function() {
  'use strict';
  var state = window.tobimekuStart = window.tobimekuStart || {};
  // The guard (guard.js) has already said what failed.
  if (state.failed) return;
  state.started = true;
  clearTimeout(state.guard);
  // The start-up's steps on the page's clock, for the figures (bench/web_figures.sh).
  performance.mark('tobimeku-start');

  // Written by scripts/version-site.py: the site's files with a hash in their name, by
  // their plain name: [name in this version, bytes, hash as in an integrity attribute].
  var FILES = /* version step: files */ null;
  // A download that receives nothing for this long has stalled.
  var WATCHDOG_MS = 10000;
  // The longest the downloads wait for the loading screen to reach the screen.
  var SHOWN_WAIT_MS = 300;

  // What happened, then on a line of its own what the player can do.
  var CHECK_AND_RELOAD = '\n接続を確かめて、再読み込みしてください。';
  var SENTENCES = {
    file: 'トビメクのファイルを読み込めませんでした。' + CHECK_AND_RELOAD,
    server: 'トビメクのファイルをサーバーから受け取れませんでした。\n' +
        '少し待ってから、再読み込みしてください。',
    cut: '通信が途中で切れたため、トビメクを読み込めませんでした。' + CHECK_AND_RELOAD,
    stall: '通信が止まったため、トビメクを読み込めませんでした。' + CHECK_AND_RELOAD,
    damaged: '届いたファイルが壊れていたため、トビメクを起動できませんでした。\n' +
        '再読み込みしてください。',
    crash: 'トビメクが思わぬエラーで止まりました。\n再読み込みすると、はじめから遊べます。',
    noWasm: 'このブラウザは WebAssembly に対応していないため、トビメクを遊べません。\n' +
        '新しいブラウザで開いてください。',
    noSimd: 'このブラウザは WebAssembly の SIMD 命令に対応していないため、' +
        'トビメクを遊べません。\nブラウザを新しくしてください。',
    unversioned: 'このサイトは配置用に作られていないため、トビメクを起動できません。',
  };
  // Where reloading can help.
  var RETRY = {file: true, server: true, cut: true, stall: true, damaged: true, crash: true};

  var loading = document.getElementById('loading');
  var progress = document.getElementById('loading-progress');
  var downloads = [];  // the AbortControllers of the downloads under way

  // What failed, and the file it failed on, if any.
  function Failure(kind, detail, url) {
    this.kind = kind;
    this.detail = detail;
    this.url = url;
  }

  // Reloading helps only with a fresh copy of what failed: a damaged file under a hashed
  // name would be kept for a year. It is asked for again past the browser's cache, for a
  // few seconds at most, before the page reloads.
  function reloadFresh(url) {
    if (!url) {
      location.reload();
      return;
    }
    var controller = new AbortController();
    setTimeout(function() { controller.abort(); }, 5000);
    fetch(url, {cache: 'reload', signal: controller.signal})
        .then(function(response) { return response.arrayBuffer(); })
        .catch(function() {})
        .then(function() { location.reload(); });
  }

  function fail(kind, detail, url) {
    if (state.failed) return;
    state.failed = true;
    downloads.forEach(function(controller) { controller.abort(); });
    // This page will not play: another tab may have the game (storage.js).
    if (window.tobimekuStorage) window.tobimekuStorage.giveUp();
    loading.hidden = true;
    document.getElementById('failure-text').textContent = SENTENCES[kind];
    document.getElementById('failure-detail').textContent = detail || '';
    var retry = document.getElementById('failure-retry');
    retry.hidden = !RETRY[kind];
    retry.addEventListener('click', function() { reloadFresh(url); }, {once: true});
    var failure = document.getElementById('failure');
    failure.dataset.kind = kind;
    failure.hidden = false;
    if (RETRY[kind]) retry.focus();
  }

  function crash(error) {
    fail('crash', String((error && error.message) || error).slice(0, 200));
  }

  // The style sheet came before this script ran, or failed: then the browser has kept an
  // empty one (an error from the server, or a cut or damaged file its hash refused).
  var sheet = document.querySelector('link[rel="stylesheet"]');
  if (!sheet || !sheet.sheet || !sheet.sheet.cssRules.length) {
    fail('file', 'スタイルシートが届きませんでした。', sheet && sheet.href);
    return;
  }
  // The one-game lock and the player's folder, asked for as the page was read.
  if (!window.tobimekuStorage) {
    fail('file', '保存用のファイル (storage.js) が届きませんでした。',
        (document.querySelector('script[src*="storage."]') || {}).src);
    return;
  }
  if (!FILES) {
    fail('unversioned', 'scripts/version-site.py で作ったサイトを置いてください。');
    return;
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('noWasm');
    return;
  }
  // The smallest module with a 128-bit vector: a function returning v128.const 0. The
  // game is built with these instructions throughout (-msimd128).
  var simdProbe = new Uint8Array([
    0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 22, 1, 20, 0, 253, 12,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11,
  ]);
  if (!WebAssembly.validate(simdProbe)) {
    fail('noSimd');
    return;
  }

  // An error nobody caught, from the game or the page around it, stops the game: the page
  // says so rather than leave a picture that no longer answers. (The runtime's ExitStatus
  // and "unwind" are how it ends a run, not failures.)
  function uncaught(error) {
    if (error === 'unwind' || (error && error.name === 'ExitStatus')) return;
    crash(error);
  }
  window.addEventListener('error', function(event) {
    if (event.error !== undefined && event.error !== null) uncaught(event.error);
  });
  window.addEventListener('unhandledrejection', function(event) { uncaught(event.reason); });

  // A version of the site that arrived whole takes over at once (sw.js); one still found
  // waiting, while this page has not asked for a game file yet, is asked to, and the page
  // reloads once into it. One that does not take over within a few seconds (a browser
  // may hold it back while the version before finishes its work) leaves this page on its
  // own version, whole.
  function takeWaitingVersion() {
    if (!('serviceWorker' in navigator) || !navigator.serviceWorker.controller) {
      return Promise.resolve();
    }
    return navigator.serviceWorker.getRegistration().then(function(registration) {
      var waiting = registration && registration.waiting;
      if (!waiting) return null;
      return new Promise(function(resolve) {
        var container = navigator.serviceWorker;
        function takenOver() {
          clearTimeout(timer);
          location.reload();
        }
        var timer = setTimeout(function() {
          container.removeEventListener('controllerchange', takenOver);
          resolve();
        }, 3000);
        container.addEventListener('controllerchange', takenOver);
        waiting.postMessage('take-over');
      });
    }).catch(function() {});
  }

  function base64(buffer) {
    return btoa(String.fromCharCode.apply(null, new Uint8Array(buffer)));
  }

  // The bytes of a file of this version, whole and checked, or a Failure. A download
  // that receives nothing for WATCHDOG_MS is given up.
  function download(name, arrived) {
    var path = FILES[name][0];
    var size = FILES[name][1];
    var hash = FILES[name][2];
    var controller = new AbortController();
    downloads.push(controller);
    var bytes = new Uint8Array(size);
    var received = 0;
    var stalled = false;
    var timer = null;
    function watch() {
      clearTimeout(timer);
      timer = setTimeout(function() {
        stalled = true;
        controller.abort();
      }, WATCHDOG_MS);
    }
    function cut() {
      return new Failure('cut', path + ': ' + received + ' / ' + size + ' バイトで途切れました。',
          path);
    }
    watch();
    return fetch(path, {signal: controller.signal, credentials: 'same-origin'})
        .then(function(response) {
          if (response.status !== 200) {
            throw new Failure('server', path + ': HTTP ' + response.status, path);
          }
          var reader = response.body.getReader();
          function next() {
            return reader.read().then(function(chunk) {
              if (chunk.done) return;
              watch();
              if (received + chunk.value.length > size) {
                throw new Failure('damaged', path + ': ' + size + ' バイトより長く届きました。',
                    path);
              }
              bytes.set(chunk.value, received);
              received += chunk.value.length;
              arrived(chunk.value.length);
              return next();
            });
          }
          return next();
        })
        .then(function() {
          clearTimeout(timer);
          if (received !== size) throw cut();
          if (!window.crypto || !crypto.subtle) return bytes;
          return crypto.subtle.digest('SHA-256', bytes).then(function(digest) {
            if ('sha256-' + base64(digest) !== hash) {
              throw new Failure('damaged', path + ': 内容がこの版のものと一致しません。', path);
            }
            return bytes;
          });
        }, function(error) {
          clearTimeout(timer);
          if (error instanceof Failure) throw error;
          if (stalled) {
            throw new Failure('stall', path + ': ' + WATCHDOG_MS / 1000 +
                ' 秒間データが届きませんでした (' + received + ' / ' + size + ' バイト)。', path);
          }
          throw cut();
        });
  }

  // Settles once the loading screen has been on the screen (the page's first contentful
  // paint), so that its style sheet and scripts have the network to themselves until then
  // and the player sees the page answer before the game's megabyte of downloads begins.
  // A hidden page paints nothing, and a browser that times no paint says nothing: both
  // download at once; a paint slower than SHOWN_WAIT_MS is not waited for longer.
  function loadingScreenShown() {
    var observed = window.PerformanceObserver && PerformanceObserver.supportedEntryTypes;
    if (document.visibilityState !== 'visible' || !observed || observed.indexOf('paint') < 0) {
      return Promise.resolve();
    }
    return new Promise(function(resolve) {
      var timer = setTimeout(done, SHOWN_WAIT_MS);
      var observer = new PerformanceObserver(function(list) {
        if (list.getEntriesByName('first-contentful-paint').length) done();
      });
      function done() {
        clearTimeout(timer);
        observer.disconnect();
        resolve();
      }
      observer.observe({type: 'paint', buffered: true});
    });
  }

  function registerOfflineCache() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch(function(error) {
      console.warn('トビメク: no offline cache:', error);
    });
  }

  function startGame(wasmModule, data) {
    var program = FILES['tobimeku.js'];
    window.Module = {
      // Names the runtime would ask for, in this version.
      locateFile: function(path) { return FILES[path] ? FILES[path][0] : path; },
      instantiateWasm: function(imports, receive) {
        wasmModule
            .then(function(module) {
              return WebAssembly.instantiate(module, imports).then(function(instance) {
                receive(instance, module);
              });
            })
            .catch(crash);
        return {};
      },
      // The artwork and the font, unpacked into the page's file system.
      getPreloadedPackage: function() {
        var buffer = data.buffer;
        data = null;
        return buffer;
      },
      onRuntimeInitialized: function() {
        performance.mark('tobimeku-runtime-initialised');  // for the start-up figures
      },
      // A file of this version by its plain name: [name in this version, bytes, hash], or
      // undefined (the slices of the font, fetched when a text needs them: web_font.js).
      siteFile: function(path) { return FILES[path]; },
      // The offline cache fetches the site but the slices of the font, which it keeps as
      // they are fetched; the game asks for it once its first frame is drawn, so that
      // nothing competes with the first frame.
      registerOfflineCache: registerOfflineCache,
      onAbort: crash,
    };
    var script = document.createElement('script');
    var timer = setTimeout(function() {
      fail('stall', program[0] + ': ' + WATCHDOG_MS / 1000 + ' 秒たっても読み込まれませんでした。');
    }, WATCHDOG_MS);
    script.src = program[0];
    script.integrity = program[2];
    script.onload = function() { clearTimeout(timer); };
    script.onerror = function() {
      clearTimeout(timer);
      fail('file', program[0] + ' を実行できませんでした。', program[0]);
    };
    document.body.append(script);
  }

  takeWaitingVersion().then(loadingScreenShown).then(function() {
    var names = ['tobimeku.js', 'tobimeku.wasm', 'tobimeku.data'];
    progress.max = names.reduce(function(total, name) { return total + FILES[name][1]; }, 0);
    progress.value = 0;
    function arrived(count) { progress.value += count; }
    var loads = names.map(function(name) { return download(name, arrived); });
    // Each file arrived and checked, and the module compiled, for the start-up figures.
    loads.forEach(function(load, i) {
      load.then(function() { performance.mark('tobimeku-downloaded ' + names[i]); }, function() {});
    });
    // The WebAssembly compiles while the data still arrives.
    var wasmModule = loads[1].then(function(bytes) { return WebAssembly.compile(bytes); });
    wasmModule.catch(function() {});
    wasmModule.then(function() { performance.mark('tobimeku-compiled'); }, function() {});
    return Promise.all([loads[0], wasmModule, loads[2]]).then(function(results) {
      if (!state.failed) startGame(wasmModule, results[2]);
    });
  }).catch(function(error) {
    if (error instanceof Failure) {
      fail(error.kind, error.detail, error.url);
    } else {
      crash(error);
    }
  });
})();
