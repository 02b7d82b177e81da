// The name field over the ranking panel (linked with --js-library): an <input>, so that the
// browser's input methods and on-screen keyboards work in it. It waits for the player to
// click or tap into it. Its text shows at least at a size a touch screen's browser does not
// zoom into (16 CSS pixels) and at least as large as a desktop's text, so on a small
// picture it grows beyond its drawn place. What it takes is decided at the drawn size all
// the same: no more text than fits the drawn field in the game's 12-pixel gothic.

var LibraryTobimekuField = {
  $TobimekuField: {
    gameFontSize: 12,  // game pixels, the face the panel draws names in
    touchFontSize: 16,  // CSS pixels; smaller text makes touch browsers zoom the page
    deskFontSize: 12,  // CSS pixels; the least a desktop's eye reads without effort
    padding: 2,  // game pixels either side of the text
    measure: null,  // an unseen field at the drawn size, where the fit rule is measured

    create: function(left, top, width, height, text) {
      var page = TobimekuPage;
      var self = TobimekuField;
      self.destroy();
      var field = document.createElement('input');
      field.type = 'text';
      field.className = 'name-field';
      field.value = text;
      field.spellcheck = false;
      field.autocomplete = 'off';
      field.setAttribute('autocapitalize', 'off');
      field.setAttribute('aria-label', '名前');
      field.rect = [left, top, width, height];
      field.accepted = text;
      // The field never scrolls: what would not fit is refused, and of a paste the longest
      // beginning that fits goes in. An input method's composition shows while it lasts
      // and is checked when committed.
      // What is typed or composed has the slices of the face it needs fetched at once
      // (web_font.js), for the field and for the game, which draws the name once entered.
      field.addEventListener('input', function(event) {
        TobimekuFont.want(field.value);
        if (!event.isComposing) self.fit();
      });
      field.addEventListener('compositionupdate', function() { TobimekuFont.want(field.value); });
      field.addEventListener('compositionend', function() { self.fit(); });
      // As in the desktop's edit field: a click or tap puts the caret where it lands, and
      // what is typed there joins the game's invitation ("名前をここに入力"); reached from
      // the keyboard, the field selects its text, so typing replaces it.
      var pointed = false;
      field.addEventListener('pointerdown', function() { pointed = true; });
      field.addEventListener('focus', function() {
        if (!pointed) field.select();
        pointed = false;
        TobimekuFit.fit();
      });
      field.addEventListener('blur', function() {
        pointed = false;
        TobimekuFit.fit();
      });

      var measure = document.createElement('input');
      measure.className = 'name-field name-measure';
      measure.tabIndex = -1;
      measure.setAttribute('aria-hidden', 'true');
      measure.style.width = width + 'px';
      measure.style.height = height + 'px';
      measure.style.fontSize = self.gameFontSize + 'px';
      measure.style.padding = '0 ' + self.padding + 'px';
      page.canvas.parentNode.append(field, measure);
      page.field = field;
      self.measure = measure;
      self.place();
    },

    // Over its drawn place at the picture's scale; when that is too small for its text,
    // larger, on the same row, inside the picture (centred over a picture narrower than it)
    // and never off the screen.
    place: function() {
      var self = TobimekuField;
      var field = TobimekuPage.field;
      var canvas = TobimekuPage.canvas;
      if (!field) return;
      var unit = TobimekuFit.unit;
      var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
      var least = coarse ? self.touchFontSize : self.deskFontSize;
      var fontSize = Math.max(self.gameFontSize * unit, least);
      var scale = fontSize / self.gameFontSize;  // CSS pixels per game pixel of the field
      var width = field.rect[2] * scale;
      var height = field.rect[3] * scale;
      var pictureWidth = parseFloat(canvas.style.width) || canvas.width;
      var pictureHeight = parseFloat(canvas.style.height) || canvas.height;
      var left = Math.max(0, Math.min(field.rect[0] * unit, pictureWidth - width));
      if (width > pictureWidth) left = (pictureWidth - width) / 2;
      var onScreen = canvas.getBoundingClientRect().left;
      var screenWidth = document.documentElement.clientWidth;
      left = Math.max(-onScreen, Math.min(left, screenWidth - onScreen - width));
      var middle = (field.rect[1] + field.rect[3] / 2) * unit;
      var top = Math.max(0, Math.min(middle - height / 2, pictureHeight - height));
      field.style.left = left + 'px';
      field.style.top = top + 'px';
      field.style.width = width + 'px';
      field.style.height = height + 'px';
      field.style.fontSize = fontSize + 'px';
      field.style.padding = '0 ' + self.padding * scale + 'px';
      field.classList.toggle('grown', scale > unit * 1.01);
    },

    fits: function(text) {
      var measure = TobimekuField.measure;
      measure.value = text;
      return measure.scrollWidth <= measure.clientWidth;
    },

    fit: function() {
      var self = TobimekuField;
      var field = TobimekuPage.field;
      if (!field) return;
      if (self.fits(field.value)) {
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
      var rest = after.slice(after.length - tail).join('');
      for (var keep = inserted.length - 1; keep >= 0; --keep) {
        var start = after.slice(0, head).concat(inserted.slice(0, keep)).join('');
        if (keep > 0 && !self.fits(start + rest)) continue;
        field.value = start + rest;
        field.setSelectionRange(start.length, start.length);
        break;
      }
      field.accepted = field.value;
    },

    destroy: function() {
      var page = TobimekuPage;
      var self = TobimekuField;
      var had = page.field && document.activeElement === page.field;
      if (page.field) page.field.remove();
      if (self.measure) self.measure.remove();
      page.field = null;
      self.measure = null;
      // The picture gets back the height a keyboard took.
      if (had) TobimekuFit.fit();
    },
  },
  $TobimekuField__deps: ['$TobimekuPage', '$TobimekuFit', '$TobimekuFont'],

  tobimeku_page_create_text_field__deps: ['$TobimekuField'],
  tobimeku_page_create_text_field: function(left, top, width, height, text) {
    TobimekuField.create(left, top, width, height, UTF8ToString(text));
  },
  tobimeku_page_destroy_text_field__deps: ['$TobimekuField'],
  tobimeku_page_destroy_text_field: function() { TobimekuField.destroy(); },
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

mergeInto(LibraryManager.library, LibraryTobimekuField);
