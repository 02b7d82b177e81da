// The page side of the browser backend (linked with --js-library): the game's window in
// the document (menu bar over the canvas), painting it, the queue of events the loop takes,
// and where a key goes. The window's parts have their own files: the menu bar
// (web_menu.js), the picture's size on the screen (web_fit.js), the pointer on it
// (web_pointer.js), the name field (web_field.js) and the message boxes (web_box.js). The
// C++ side is platform/web; web_page.h declares these calls.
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
    canvas: null,
    context: null,
    picture: null,  // the canvas's pixels as last painted
    field: null,  // the name field while there is one (web_field.js)
    box: null,  // the open message box (web_box.js)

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

    createWindow: function(title, menu) {
      var page = TobimekuPage;
      document.title = title;
      page.root = document.getElementById('game') || document.body;
      page.frame = document.createElement('div');
      page.frame.className = 'window';
      page.frame.hidden = true;
      page.menuBar = TobimekuMenu.create(menu);
      var client = document.createElement('div');
      client.className = 'client';
      page.canvas = document.createElement('canvas');
      page.canvas.className = 'picture';
      page.canvas.setAttribute('role', 'img');
      page.canvas.setAttribute('aria-label', 'トビメクのゲーム画面');
      page.context = page.canvas.getContext('2d', {alpha: false});
      client.append(page.canvas);
      page.frame.append(page.menuBar, client);
      page.root.append(page.frame);
      TobimekuPointer.listen(page.canvas);
      TobimekuFit.listen();
      document.addEventListener('keydown', page.onKeyDown);
    },

    // A key goes to the menu bar when it is the menu bar's, to nothing while a box (which
    // takes its own keys first) or a field has it, and otherwise to the game.
    onKeyDown: function(event) {
      var page = TobimekuPage;
      if (page.box || TobimekuMenu.onKeyDown(event)) return;
      var focused = document.activeElement;
      if (focused && focused !== document.body && focused !== page.canvas) return;
      page.push(5, event.keyCode, 0);
    },

    setClientSize: function(width, height) {
      var page = TobimekuPage;
      page.canvas.width = width;
      page.canvas.height = height;
      page.picture = null;
      TobimekuFit.fit();
    },

    // Shows [left, right) × [top, bottom) of the game's picture, which the backend keeps
    // in the canvas's own byte order (red, green, blue, alpha, rows top down) at `pixels`:
    // the canvas copies it straight from the game's memory, with no pass over the pixels
    // here. The view is made anew when memory has grown, which moves it.
    paint: function(pixels, width, height, left, top, right, bottom) {
      var page = TobimekuPage;
      var picture = page.picture;
      if (!picture || picture.data.buffer !== HEAPU8.buffer || picture.data.byteOffset !== pixels ||
          picture.width !== width || picture.height !== height) {
        picture = page.picture =
            new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width,
                          height);
      }
      page.context.putImageData(picture, 0, 0, left, top, right - left, bottom - top);
      // The first picture shown, on the page's clock, for the start-up figures.
      if (!page.painted) page.painted = performance.mark('tobimeku-first-frame');
    },
  },

  $TobimekuPage__deps: ['malloc', '$TobimekuMenu', '$TobimekuFit', '$TobimekuPointer',
                        '$TobimekuField', '$TobimekuBox'],

  tobimeku_page_create_window__deps: ['$TobimekuPage'],
  tobimeku_page_create_window: function(title, menuJson) {
    TobimekuPage.createWindow(UTF8ToString(title), JSON.parse(UTF8ToString(menuJson)));
  },
  tobimeku_page_destroy_window__deps: ['$TobimekuPage'],
  tobimeku_page_destroy_window: function() {
    var page = TobimekuPage;
    TobimekuMenu.close(false);
    TobimekuField.destroy();
    if (page.frame) page.frame.remove();
    page.frame = page.canvas = page.context = page.picture = page.menuBar = null;
    document.removeEventListener('keydown', page.onKeyDown);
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
    TobimekuFit.fit();
  },
  tobimeku_page_set_menu_enabled__deps: ['$TobimekuMenu'],
  tobimeku_page_set_menu_enabled: function(commandId, enabled) {
    TobimekuMenu.setEnabled(commandId, enabled);
  },
  tobimeku_page_paint__deps: ['$TobimekuPage'],
  tobimeku_page_paint: function(pixels, width, height, left, top, right, bottom) {
    TobimekuPage.paint(pixels, width, height, left, top, right, bottom);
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
};

mergeInto(LibraryManager.library, LibraryTobimekuPage);
