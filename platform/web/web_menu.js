// The game's menu bar (linked with --js-library), used as a desktop's: with the pointer,
// or from the keyboard. Tab reaches the bar (one of its menus is in the tab order at a
// time); Enter, Space or ArrowDown opens a menu at its first enabled item; the arrows move
// up and down a menu and across to its neighbours; Enter or Space chooses; Escape closes
// the menu and leaves the focus on its name, and a second Escape leaves the bar. Alt with a
// menu's mnemonic opens it from anywhere, and in an open menu an item's mnemonic chooses
// it. Keys the menu bar takes never reach the game.

var LibraryTobimekuMenu = {
  $TobimekuMenu: {
    bar: null,
    tops: [],
    openTop: null,
    items: {},  // by command id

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

    create: function(menu) {
      var self = TobimekuMenu;
      self.bar = document.createElement('nav');
      self.bar.className = 'menubar';
      self.bar.setAttribute('role', 'menubar');
      self.bar.setAttribute('aria-label', 'メニュー バー');
      self.tops = [];
      self.items = {};
      self.openTop = null;
      menu.forEach(function(popup, index) { self.addPopup(popup, index); });
      self.setCurrent(self.tops[0]);
      document.addEventListener('pointerdown', function(event) {
        if (self.openTop && !self.openTop.contains(event.target)) self.close(false);
      });
      return self.bar;
    },

    addPopup: function(popup, index) {
      var self = TobimekuMenu;
      var top = document.createElement('div');
      top.className = 'menu-top';
      top.setAttribute('role', 'none');
      var button = document.createElement('button');
      button.type = 'button';
      button.id = 'menu-' + index;
      button.setAttribute('role', 'menuitem');
      button.setAttribute('aria-haspopup', 'menu');
      button.setAttribute('aria-expanded', 'false');
      top.mnemonic = self.label(button, popup.label);
      var list = document.createElement('div');
      list.className = 'menu';
      list.setAttribute('role', 'menu');
      list.setAttribute('aria-labelledby', button.id);
      list.hidden = true;
      popup.items.forEach(function(item) {
        var entry = document.createElement('button');
        entry.type = 'button';
        entry.tabIndex = -1;
        entry.setAttribute('role', 'menuitem');
        entry.mnemonic = self.label(entry, item.label);
        entry.commandId = item.id;
        entry.addEventListener('click', function() { self.choose(entry); });
        entry.addEventListener('pointerenter', function(event) {
          if (event.pointerType === 'mouse') entry.focus();
        });
        list.append(entry);
        self.items[item.id] = entry;
      });
      // The pointer opens and closes on the press, as a desktop's menu bar does; a click
      // without a press (the keyboard's, assistive technology's) opens it too.
      button.addEventListener('pointerdown', function(event) {
        if (event.button !== 0) return;
        event.preventDefault();
        self.openTop === top ? self.close(false) : self.open(top, null);
      });
      button.addEventListener('click', function(event) {
        if (event.detail === 0) self.openTop === top ? self.close(true) : self.open(top, 'first');
      });
      button.addEventListener('pointerenter', function(event) {
        if (event.pointerType === 'mouse' && self.openTop && self.openTop !== top)
          self.open(top, null);
      });
      button.addEventListener('focus', function() { self.setCurrent(top); });
      top.append(button, list);
      top.button = button;
      top.list = list;
      self.tops.push(top);
      self.bar.append(top);
    },

    // The one menu name in the tab order.
    setCurrent: function(current) {
      TobimekuMenu.tops.forEach(function(top) { top.button.tabIndex = top === current ? 0 : -1; });
    },

    entries: function(top) { return Array.prototype.slice.call(top.list.children); },
    enabled: function(entry) { return entry.getAttribute('aria-disabled') !== 'true'; },

    // Opens `top`'s menu; focus: 'first' (enabled item), 'last', or null to leave it.
    open: function(top, focus) {
      var self = TobimekuMenu;
      self.close(false);
      self.openTop = top;
      self.setCurrent(top);
      top.classList.add('open');
      top.button.setAttribute('aria-expanded', 'true');
      top.list.hidden = false;
      var entries = self.entries(top);
      if (focus === 'first') {
        (entries.find(self.enabled) || entries[0]).focus();
      } else if (focus === 'last') {
        entries[entries.length - 1].focus();
      }
    },

    // Closes the open menu; the focus, when it was in the menu, goes back to the menu's name
    // or (after a choice, or a click elsewhere) off the bar, to the game.
    close: function(keepFocus) {
      var self = TobimekuMenu;
      var top = self.openTop;
      if (!top) return;
      self.openTop = null;
      top.classList.remove('open');
      top.button.setAttribute('aria-expanded', 'false');
      var hadFocus = top.contains(document.activeElement);
      top.list.hidden = true;
      if (keepFocus) {
        top.button.focus();
      } else if (hadFocus) {
        document.activeElement.blur();
      }
    },

    choose: function(entry) {
      if (!TobimekuMenu.enabled(entry)) return;
      TobimekuMenu.close(false);
      TobimekuPage.push(6, entry.commandId, 0);
    },

    setEnabled: function(commandId, enabled) {
      var entry = TobimekuMenu.items[commandId];
      if (!entry) return;
      if (enabled) {
        entry.removeAttribute('aria-disabled');
      } else {
        entry.setAttribute('aria-disabled', 'true');
      }
    },

    // The menu bar's share of a key press; true when the key was the menu bar's, whether
    // or not it did anything.
    onKeyDown: function(event) {
      var self = TobimekuMenu;
      if (!self.bar) return false;
      var key = event.key;
      var letter = key.length === 1 ? key.toLowerCase() : '';
      var byMnemonic = function(t) { return t.mnemonic && t.mnemonic === letter; };
      if (event.altKey && !event.ctrlKey && !event.metaKey && letter) {
        var named = self.tops.find(byMnemonic);
        if (named) {
          event.preventDefault();
          self.open(named, 'first');
          return true;
        }
      }
      var focusedTop = self.tops.find(function(t) { return t.button === document.activeElement; });
      var top = self.openTop || focusedTop;
      if (!top) return false;
      var at = self.tops.indexOf(top);
      var entries = self.entries(top);
      var current = self.openTop ? entries.indexOf(document.activeElement) : -1;
      if (key === 'Tab') {
        // The menu closes and the focus goes on from the menu bar, as the browser moves it.
        if (self.openTop) self.close(true);
        return true;
      }
      if (key === 'Escape') {
        if (self.openTop) {
          self.close(true);
        } else {
          top.button.blur();
        }
      } else if (key === 'ArrowLeft' || key === 'ArrowRight') {
        var step = key === 'ArrowRight' ? 1 : self.tops.length - 1;
        var next = self.tops[(at + step) % self.tops.length];
        if (self.openTop) {
          self.open(next, 'first');
        } else {
          next.button.focus();
        }
      } else if (current < 0) {
        // On the menu's name (its menu open by the pointer, or closed).
        if (key === 'Enter' || key === ' ' || key === 'ArrowDown') {
          self.open(top, 'first');
        } else if (key === 'ArrowUp') {
          self.open(top, 'last');
        } else if (letter && self.tops.find(byMnemonic)) {
          self.open(self.tops.find(byMnemonic), 'first');
        } else {
          return true;
        }
      } else if (key === 'ArrowDown' || key === 'ArrowUp') {
        var move = key === 'ArrowDown' ? 1 : entries.length - 1;
        entries[(current + move) % entries.length].focus();
      } else if (key === 'Home' || key === 'End') {
        entries[key === 'Home' ? 0 : entries.length - 1].focus();
      } else if (key === 'Enter' || key === ' ') {
        self.choose(entries[current]);
      } else if (letter) {
        var chosen = entries.find(function(e) { return e.mnemonic === letter; });
        if (chosen) self.choose(chosen);
      }
      event.preventDefault();
      return true;
    },
  },
  $TobimekuMenu__deps: ['$TobimekuPage'],
};

mergeInto(LibraryManager.library, LibraryTobimekuMenu);
