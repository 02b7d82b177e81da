// The game's modal message boxes (linked with --js-library): a caption, an icon, the text
// with its own line breaks (long lines wrap on a narrow screen) and OK or Yes and No. While
// a box is open nothing behind it takes the pointer or the focus: Tab and Shift+Tab go round
// its buttons, and when it closes the focus goes back where it was.

var LibraryTobimekuBox = {
  $TobimekuBox: {
    open: function(text, caption, icon, yesNo) {
      var page = TobimekuPage;
      TobimekuMenu.close(false);
      var backdrop = document.createElement('div');
      backdrop.className = 'backdrop';
      var box = document.createElement('div');
      box.className = 'box';
      box.setAttribute('role', 'alertdialog');
      box.setAttribute('aria-modal', 'true');
      var title = document.createElement('div');
      title.className = 'box-caption';
      title.id = 'box-caption';
      title.textContent = caption;
      var body = document.createElement('div');
      body.className = 'box-body';
      var mark = document.createElement('div');
      mark.className = 'box-icon ' + ['warning', 'question', 'information'][icon];
      mark.setAttribute('aria-hidden', 'true');
      var message = document.createElement('p');
      message.className = 'box-text';
      message.id = 'box-text';
      message.textContent = text;
      body.append(mark, message);
      var row = document.createElement('div');
      row.className = 'box-buttons';
      var answers = yesNo ? [['はい(Y)', 1], ['いいえ(N)', 2]] : [['OK', 0]];
      var buttons = answers.map(function(answer) {
        var button = document.createElement('button');
        button.type = 'button';
        button.textContent = answer[0];
        button.answer = answer[1];
        button.addEventListener('click', function() { close(answer[1]); });
        row.append(button);
        return button;
      });
      var previousFocus = document.activeElement;
      var focused = function() { return buttons.indexOf(document.activeElement); };
      var keys = function(event) {
        var key = event.key.toLowerCase();
        var at = focused();
        var chosen = null;
        if (event.key === 'Enter' || event.key === ' ') {
          chosen = at >= 0 ? buttons[at].answer : buttons[0].answer;
        } else if (event.key === 'Escape') {
          chosen = yesNo ? 2 : 0;
        } else if (yesNo && (key === 'y' || key === 'n')) {
          chosen = key === 'y' ? 1 : 2;
        } else if (event.key === 'Tab' || event.key.startsWith('Arrow')) {
          var back = event.key === 'Tab' ? event.shiftKey :
                                           event.key === 'ArrowLeft' || event.key === 'ArrowUp';
          var step = back ? buttons.length - 1 : 1;
          buttons[(Math.max(at, 0) + (at < 0 && !back ? 0 : step)) % buttons.length].focus();
        }
        event.preventDefault();
        event.stopPropagation();
        if (chosen !== null) close(chosen);
      };
      // Focus that would leave the box (a click beside it, the browser's own Tab past the
      // last button) comes back to it.
      var keepFocus = function(event) {
        if (!box.contains(event.target)) buttons[Math.max(focused(), 0)].focus();
      };
      var holdPointer = function(event) {
        if (!box.contains(event.target)) event.preventDefault();
      };
      var close = function(value) {
        document.removeEventListener('keydown', keys, true);
        document.removeEventListener('focusin', keepFocus, true);
        backdrop.removeEventListener('mousedown', holdPointer);
        backdrop.remove();
        if (page.frame) page.frame.inert = false;
        page.box = null;
        if (previousFocus && previousFocus.isConnected && previousFocus !== document.body)
          previousFocus.focus();
        page.push(8, value, 0);
      };
      box.setAttribute('aria-labelledby', 'box-caption');
      box.setAttribute('aria-describedby', 'box-text');
      box.append(title, body, row);
      backdrop.append(box);
      document.body.append(backdrop);
      // The window behind neither takes the pointer nor is read out while the box is open.
      if (page.frame) page.frame.inert = true;
      document.addEventListener('keydown', keys, true);
      document.addEventListener('focusin', keepFocus, true);
      backdrop.addEventListener('mousedown', holdPointer);
      page.box = box;
      buttons[0].focus();
    },
  },
  $TobimekuBox__deps: ['$TobimekuPage', '$TobimekuMenu'],

  tobimeku_page_open_message_box__deps: ['$TobimekuBox'],
  tobimeku_page_open_message_box: function(text, caption, icon, buttons) {
    TobimekuBox.open(UTF8ToString(text), UTF8ToString(caption), icon, buttons === 1);
  },
};

mergeInto(LibraryManager.library, LibraryTobimekuBox);
