// The page side of the browser backend (linked with --js-library): the game's window in
// the document (menu bar, canvas, name field), its modal message boxes and the queue of
// events the loop takes. web_storage.js keeps the player's folder and one game at a time,
// web_session.js runs main. The C++ side is platform/web; web_page.h declares the calls.
//
// The core runs only while the page is not: every event handler here just queues and, if
// the core is waiting, wakes it (Asyncify rewinds it from the handler).

var LibraryTobimekuPage = {
  $TobimekuPage: {
    events: [],
    wakeUp: null,
    timeout: null,
    root: null,  // the element the window lives in (#game)
    frame: null,
    menuBar: null,
    openMenu: null,
    menuItems: {},
    canvas: null,
    context: null,
    picture: null,  // the canvas's pixels as last painted
    field: null,
    box: null,
    scale: 1,  // device pixels per game pixel, a whole number

    // Queues an event for the loop and wakes the loop if it waits.
    push: function(type, a, b) {
      TobimekuPage.events.push([type, a | 0, b | 0]);
      TobimekuPage.wake();
    },
    wake: function() {
      var wakeUp = TobimekuPage.wakeUp;
      if (!wakeUp) return;
      TobimekuPage.wakeUp = null;
      if (TobimekuPage.timeout !== null) clearTimeout(TobimekuPage.timeout);
      TobimekuPage.timeout = null;
      wakeUp();
    },

    // "ゲーム(&G)" as text with its mnemonic underlined; returns the mnemonic, lower case.
    label: function(element, text) {
      var at = text.indexOf('&');
      if (at < 0 || at + 1 >= text.length) {
        element.textContent = text;
        return '';
      }
      element.append(text.slice(0, at));
      var key = document.createElement('u');
      key.textContent = text[at + 1];
      element.append(key, text.slice(at + 2));
      return text[at + 1].toLowerCase();
    },

    createWindow: function(title, menu) {
      var page = TobimekuPage;
      document.title = title;
      page.root = document.getElementById('game') || document.body;
      page.frame = document.createElement('div');
      page.frame.className = 'window';
      page.frame.hidden = true;
      page.menuBar = document.createElement('nav');
      page.menuBar.className = 'menubar';
      page.menuBar.setAttribute('role', 'menubar');
      menu.forEach(function(popup) { page.addPopup(popup); });
      var client = document.createElement('div');
      client.className = 'client';
      page.canvas = document.createElement('canvas');
      page.canvas.className = 'picture';
      page.context = page.canvas.getContext('2d', {alpha: false});
      client.append(page.canvas);
      page.frame.append(page.menuBar, client);
      page.root.append(page.frame);
      page.listen();
    },

    addPopup: function(popup) {
      var page = TobimekuPage;
      var top = document.createElement('div');
      top.className = 'menu-top';
      var button = document.createElement('button');
      button.type = 'button';
      button.setAttribute('aria-haspopup', 'menu');
      top.mnemonic = page.label(button, popup.label);
      var list = document.createElement('div');
      list.className = 'menu';
      list.setAttribute('role', 'menu');
      list.hidden = true;
      popup.items.forEach(function(item) {
        var entry = document.createElement('button');
        entry.type = 'button';
        entry.setAttribute('role', 'menuitem');
        entry.mnemonic = page.label(entry, item.label);
        entry.commandId = item.id;
        entry.addEventListener('click', function() { page.choose(entry); });
        entry.addEventListener('mouseenter', function() { entry.focus(); });
        list.append(entry);
        page.menuItems[item.id] = entry;
      });
      button.addEventListener('mousedown', function(event) {
        event.preventDefault();
        page.openMenu === top ? page.closeMenu() : page.showMenu(top, false);
      });
      button.addEventListener('mouseenter', function() {
        if (page.openMenu && page.openMenu !== top) page.showMenu(top, false);
      });
      top.append(button, list);
      top.list = list;
      page.menuBar.append(top);
    },

    showMenu: function(top, focusFirst) {
      TobimekuPage.closeMenu();
      TobimekuPage.openMenu = top;
      top.classList.add('open');
      top.list.hidden = false;
      var first = top.list.querySelector('button:not(:disabled)');
      if (focusFirst && first) first.focus();
    },
    closeMenu: function() {
      var top = TobimekuPage.openMenu;
      if (!top) return;
      TobimekuPage.openMenu = null;
      top.classList.remove('open');
      top.list.hidden = true;
      if (top.list.contains(document.activeElement)) document.activeElement.blur();
    },
    choose: function(entry) {
      if (entry.disabled) return;
      TobimekuPage.closeMenu();
      TobimekuPage.push(6, entry.commandId, 0);
    },

    // Alt with a mnemonic opens its menu; in an open menu a mnemonic or Enter chooses an
    // item, the arrows move, Escape closes. Other keys go to the game, unless the name
    // field or a box has them.
    onKeyDown: function(event) {
      var page = TobimekuPage;
      if (page.box) return;
      if (event.altKey && !event.ctrlKey && event.key.length === 1) {
        var key = event.key.toLowerCase();
        var tops = Array.prototype.slice.call(page.menuBar.children);
        var top = tops.find(function(t) { return t.mnemonic === key; });
        if (top) {
          event.preventDefault();
          page.showMenu(top, true);
          return;
        }
      }
      if (page.openMenu) {
        var items = Array.prototype.slice.call(page.openMenu.list.querySelectorAll('button:not(:disabled)'));
        var at = items.indexOf(document.activeElement);
        if (event.key === 'Escape') {
          page.closeMenu();
        } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
          var step = event.key === 'ArrowDown' ? 1 : items.length - 1;
          if (items.length) items[(at + step + (at < 0 ? 1 - step : 0)) % items.length].focus();
        } else if (event.key === 'Enter' && at >= 0) {
          page.choose(items[at]);
        } else {
          var chosen = items.find(function(i) { return i.mnemonic === event.key.toLowerCase(); });
          if (chosen) page.choose(chosen);
        }
        event.preventDefault();
        return;
      }
      if (page.field && document.activeElement === page.field) return;
      page.push(5, event.keyCode, 0);
    },

    // A pointer position in game pixels.
    at: function(event) {
      var canvas = TobimekuPage.canvas;
      var box = canvas.getBoundingClientRect();
      return [Math.floor((event.clientX - box.left) * canvas.width / box.width),
              Math.floor((event.clientY - box.top) * canvas.height / box.height)];
    },

    listen: function() {
      var page = TobimekuPage;
      var canvas = page.canvas;
      canvas.addEventListener('mousemove', function(event) {
        var p = page.at(event);
        page.push(1, p[0], p[1]);
      });
      canvas.addEventListener('mousedown', function(event) {
        page.closeMenu();
        if (event.button !== 0) return;
        // The name field keeps the focus when the player clicks beside it, as on the desktop.
        if (page.field) event.preventDefault();
        var p = page.at(event);
        page.push(2, p[0], p[1]);
      });
      canvas.addEventListener('mouseup', function(event) {
        var p = page.at(event);
        if (event.button === 0) page.push(3, p[0], p[1]);
        if (event.button === 2) page.push(4, p[0], p[1]);
      });
      canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
      document.addEventListener('keydown', page.onKeyDown);
      document.addEventListener('mousedown', function(event) {
        if (page.openMenu && !page.openMenu.contains(event.target)) page.closeMenu();
      });
      window.addEventListener('resize', page.applyScale);
    },

    // The picture at a whole number of device pixels per game pixel, never blurred: the
    // whole number nearest the device's pixel ratio (so the game keeps about the size a
    // page gives 640 pixels), smaller while the window could not show it whole.
    applyScale: function() {
      var page = TobimekuPage;
      if (!page.canvas) return;
      var ratio = window.devicePixelRatio || 1;
      var scale = Math.max(1, Math.round(ratio));
      var menuHeight = page.menuBar.offsetHeight;
      while (scale > 1 && (page.canvas.width * scale / ratio > window.innerWidth ||
                           page.canvas.height * scale / ratio + menuHeight > window.innerHeight))
        --scale;
      page.scale = scale;
      var cssPerPixel = scale / ratio;
      page.canvas.style.width = page.canvas.width * cssPerPixel + 'px';
      page.canvas.style.height = page.canvas.height * cssPerPixel + 'px';
      if (page.field) page.placeField();
    },

    setClientSize: function(width, height) {
      var page = TobimekuPage;
      page.canvas.width = width;
      page.canvas.height = height;
      page.picture = page.context.createImageData(width, height);
      page.applyScale();
    },

    // Copies [left, right) × [top, bottom) of the frame buffer (blue-green-red, rows bottom
    // up, `stride` bytes a row) onto the canvas.
    paint: function(pixels, width, height, stride, left, top, right, bottom) {
      var page = TobimekuPage;
      var picture = page.picture;
      if (!picture || picture.width !== width || picture.height !== height) return;
      var out = picture.data;
      for (var y = top; y < bottom; ++y) {
        var source = pixels + (height - 1 - y) * stride + left * 3;
        var target = (y * width + left) * 4;
        for (var x = left; x < right; ++x, source += 3, target += 4) {
          out[target] = HEAPU8[source + 2];
          out[target + 1] = HEAPU8[source + 1];
          out[target + 2] = HEAPU8[source];
          out[target + 3] = 255;
        }
      }
      page.context.putImageData(picture, 0, 0, left, top, right - left, bottom - top);
    },

    openBox: function(text, caption, icon, yesNo) {
      var page = TobimekuPage;
      page.closeMenu();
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
      var buttons = document.createElement('div');
      buttons.className = 'box-buttons';
      var answers = yesNo ? [['はい(Y)', 1], ['いいえ(N)', 2]] : [['OK', 0]];
      var previousFocus = document.activeElement;
      var answer = function(value) {
        document.removeEventListener('keydown', keys, true);
        backdrop.remove();
        page.box = null;
        if (previousFocus && previousFocus.isConnected) previousFocus.focus();
        page.push(8, value, 0);
      };
      var keys = function(event) {
        var key = event.key.toLowerCase();
        var chosen = null;
        if (event.key === 'Enter') {
          var focused = answers.find(function(a) { return a.button === document.activeElement; });
          chosen = focused ? focused[1] : answers[0][1];
        } else if (event.key === 'Escape') {
          chosen = yesNo ? 2 : 0;
        } else if (yesNo && (key === 'y' || key === 'n')) {
          chosen = key === 'y' ? 1 : 2;
        } else if (event.key === 'Tab' || event.key.startsWith('Arrow')) {
          var at = answers.findIndex(function(a) { return a.button === document.activeElement; });
          answers[(at + 1) % answers.length].button.focus();
        }
        event.preventDefault();
        event.stopPropagation();
        if (chosen !== null) answer(chosen);
      };
      answers.forEach(function(a) {
        var button = document.createElement('button');
        button.type = 'button';
        button.textContent = a[0];
        button.addEventListener('click', function() { answer(a[1]); });
        a.button = button;
        buttons.append(button);
      });
      box.setAttribute('aria-labelledby', 'box-caption');
      box.setAttribute('aria-describedby', 'box-text');
      box.append(title, body, buttons);
      backdrop.append(box);
      document.body.append(backdrop);
      document.addEventListener('keydown', keys, true);
      page.box = box;
      answers[0].button.focus();
    },

    createField: function(left, top, width, height, text) {
      var page = TobimekuPage;
      page.destroyField();
      var field = document.createElement('input');
      field.type = 'text';
      field.className = 'name-field';
      field.value = text;
      field.spellcheck = false;
      field.autocomplete = 'off';
      field.setAttribute('aria-label', '名前');
      field.rect = [left, top, width, height];
      field.accepted = text;
      // The field never scrolls: what would not fit is refused, and of a paste the longest
      // beginning that fits goes in. An input method's composition shows while it lasts
      // and is checked when committed.
      field.addEventListener('input', function(event) {
        if (!event.isComposing) page.fitField();
      });
      field.addEventListener('compositionend', function() { page.fitField(); });
      page.canvas.parentNode.append(field);
      page.field = field;
      page.placeField();
      field.focus();
    },
    placeField: function() {
      var field = TobimekuPage.field;
      var unit = TobimekuPage.scale / (window.devicePixelRatio || 1);
      field.style.left = field.rect[0] * unit + 'px';
      field.style.top = field.rect[1] * unit + 'px';
      field.style.width = field.rect[2] * unit + 'px';
      field.style.height = field.rect[3] * unit + 'px';
      field.style.fontSize = 12 * unit + 'px';
    },
    fits: function(field) { return field.scrollWidth <= field.clientWidth; },
    fitField: function() {
      var field = TobimekuPage.field;
      if (!field) return;
      if (TobimekuPage.fits(field)) {
        field.accepted = field.value;
        return;
      }
      // What was inserted lies between the text both versions begin with and the text
      // both end with; it is cut back a character at a time until the whole fits.
      var before = Array.from(field.accepted);
      var after = Array.from(field.value);
      var head = 0;
      while (head < before.length && head < after.length && before[head] === after[head]) ++head;
      var tail = 0;
      while (tail < before.length - head && tail < after.length - head &&
             before[before.length - 1 - tail] === after[after.length - 1 - tail]) ++tail;
      var inserted = after.slice(head, after.length - tail);
      var rest = after.slice(after.length - tail);
      for (var keep = inserted.length - 1; keep >= 0; --keep) {
        var start = after.slice(0, head).concat(inserted.slice(0, keep)).join('');
        field.value = start + rest.join('');
        if (TobimekuPage.fits(field)) {
          field.setSelectionRange(start.length, start.length);
          break;
        }
      }
      field.accepted = field.value;
    },
    destroyField: function() {
      if (TobimekuPage.field) TobimekuPage.field.remove();
      TobimekuPage.field = null;
    },
  },

  $TobimekuPage__deps: ['malloc'],

  tobimeku_page_create_window__deps: ['$TobimekuPage'],
  tobimeku_page_create_window: function(title, menuJson) {
    TobimekuPage.createWindow(UTF8ToString(title), JSON.parse(UTF8ToString(menuJson)));
  },
  tobimeku_page_destroy_window__deps: ['$TobimekuPage'],
  tobimeku_page_destroy_window: function() {
    var page = TobimekuPage;
    page.closeMenu();
    page.destroyField();
    if (page.frame) page.frame.remove();
    page.frame = page.canvas = page.context = page.picture = null;
    page.menuItems = {};
  },
  tobimeku_page_set_client_size__deps: ['$TobimekuPage'],
  tobimeku_page_set_client_size: function(width, height) {
    TobimekuPage.setClientSize(width, height);
  },
  tobimeku_page_show_window__deps: ['$TobimekuPage'],
  tobimeku_page_show_window: function() {
    var loading = document.getElementById('loading');
    if (loading) loading.hidden = true;
    TobimekuPage.frame.hidden = false;
  },
  tobimeku_page_set_menu_enabled__deps: ['$TobimekuPage'],
  tobimeku_page_set_menu_enabled: function(commandId, enabled) {
    var entry = TobimekuPage.menuItems[commandId];
    if (entry) entry.disabled = !enabled;
  },
  tobimeku_page_paint__deps: ['$TobimekuPage'],
  tobimeku_page_paint: function(pixels, width, height, stride, left, top, right, bottom) {
    TobimekuPage.paint(pixels, width, height, stride, left, top, right, bottom);
  },

  tobimeku_page_next_event__deps: ['$TobimekuPage'],
  tobimeku_page_next_event: function(values) {
    var event = TobimekuPage.events.shift();
    if (!event) return 0;
    HEAP32[values >> 2] = event[1];
    HEAP32[(values >> 2) + 1] = event[2];
    return event[0];
  },
  tobimeku_page_wait__deps: ['$TobimekuPage'],
  tobimeku_page_wait: function(milliseconds) {
    return Asyncify.handleSleep(function(wakeUp) {
      var page = TobimekuPage;
      if (page.events.length || milliseconds === 0) {
        wakeUp();
        return;
      }
      page.wakeUp = wakeUp;
      if (milliseconds > 0) page.timeout = setTimeout(page.wake, milliseconds);
    });
  },

  tobimeku_page_open_message_box__deps: ['$TobimekuPage'],
  tobimeku_page_open_message_box: function(text, caption, icon, buttons) {
    TobimekuPage.openBox(UTF8ToString(text), UTF8ToString(caption), icon, buttons === 1);
  },

  tobimeku_page_create_text_field__deps: ['$TobimekuPage'],
  tobimeku_page_create_text_field: function(left, top, width, height, text) {
    TobimekuPage.createField(left, top, width, height, UTF8ToString(text));
  },
  tobimeku_page_destroy_text_field__deps: ['$TobimekuPage'],
  tobimeku_page_destroy_text_field: function() { TobimekuPage.destroyField(); },
  tobimeku_page_text_field_text__deps: ['$TobimekuPage', 'malloc'],
  tobimeku_page_text_field_text: function() {
    var field = TobimekuPage.field;
    if (!field) return 0;
    var size = lengthBytesUTF8(field.value) + 1;
    var text = _malloc(size);
    if (text) stringToUTF8(field.value, text, size);
    return text;
  },

};

mergeInto(LibraryManager.library, LibraryTobimekuPage);
