// The game's life in the page (linked with --js-library): the page starts main once the
// runtime is ready, and when main has returned it stores the player's folder, lets the
// next tab have the game and shows the still page after the game.

var LibraryTobimekuSession = {
  $TobimekuSession: {
    // The build sets INVOKE_RUN=0: main suspends at its first wait, and only an
    // asynchronous call learns when it has really returned.
    run: function() {
      var argv = _malloc(8);
      HEAP32[argv >> 2] = allocateUTF8('tobimeku');
      HEAP32[(argv >> 2) + 1] = 0;
      ccall('main', 'number', ['number', 'number'], [1, argv], {async: true})
          .then(function() { TobimekuStorage.finish(TobimekuSession.showEnded); });
    },

    // The page after the game: a still screen with a button that starts it again. A tab
    // refused the game says why instead.
    showEnded: function() {
      var refused = TobimekuStorage.refused;
      var page = TobimekuPage;
      if (page.frame) page.frame.remove();
      if (page.box) page.box.parentNode.remove();
      var root = document.getElementById('game') || document.body;
      var ended = document.createElement('section');
      ended.className = 'ended';
      var text = document.createElement('p');
      text.textContent = refused ? TobimekuStorage.refusal : 'ゲームを終了しました';
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = refused ? 'このタブで開き直す' : 'もう一度遊ぶ';
      button.addEventListener('click', function() { location.reload(); });
      ended.append(text, button);
      root.append(ended);
      var loading = document.getElementById('loading');
      if (loading) loading.hidden = true;
      button.focus();
    },
  },
  $TobimekuSession__deps: ['malloc', '$TobimekuPage', '$TobimekuStorage'],
  $TobimekuSession__postset: 'addOnPostRun(function() { TobimekuSession.run(); });',
};

mergeInto(LibraryManager.library, LibraryTobimekuSession);
