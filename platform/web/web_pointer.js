// The pointer on the game's picture (linked with --js-library): mouse, pen and touch alike
// through pointer events, so that a tap turns a card at once, with no wait for a double tap
// and no mouse events emulated after it. A touch moves the game's pointer where it lands
// before it presses. The press holds the pointer (pointer capture), so its release arrives
// even off the picture, as a desktop window's does; a touch the browser takes over for
// panning or zooming is released off the picture, where it clicks nothing.
//
// A finger covers far more than a mouse's point, so a touch tells the game its reach: the
// game takes the button or card nearest to it within that many game pixels. The reach is
// kTouchReachCss on the screen at the picture's current scale, so every target keeps at
// least twice that across where its neighbours leave room; a mouse or pen has none.

var LibraryTobimekuPointer = {
  $TobimekuPointer: {
    leftDown: false,
    kTouchReachCss: 22,
    reach: 0,  // the reach the game was last told

    // A pointer position in game pixels.
    at: function(event) {
      var canvas = TobimekuPage.canvas;
      var box = canvas.getBoundingClientRect();
      return [Math.floor((event.clientX - box.left) * canvas.width / box.width),
              Math.floor((event.clientY - box.top) * canvas.height / box.height)];
    },

    // Tells the game the reach of `event` before it is delivered, when it differs from the
    // last one told.
    tell: function(event) {
      var self = TobimekuPointer;
      var canvas = TobimekuPage.canvas;
      var width = canvas.getBoundingClientRect().width;
      var reach = event.pointerType === 'touch' && width > 0 ?
          Math.ceil(self.kTouchReachCss * canvas.width / width) : 0;
      if (reach === self.reach) return;
      self.reach = reach;
      TobimekuPage.push(7, reach, 0);
    },

    // A press or release of the left or right button at `p`.
    button: function(button, pressed, p) {
      var page = TobimekuPage;
      if (button === 0) {
        TobimekuPointer.leftDown = pressed;
        page.push(pressed ? 2 : 3, p[0], p[1]);
      } else if (button === 2 && !pressed) {
        page.push(4, p[0], p[1]);
      }
    },

    listen: function(canvas) {
      var self = TobimekuPointer;
      var page = TobimekuPage;
      canvas.addEventListener('pointerdown', function(event) {
        if (!event.isPrimary) return;
        // The game has the keys again once the player turns to the picture.
        if (page.menuBar.contains(document.activeElement)) document.activeElement.blur();
        self.tell(event);
        var p = self.at(event);
        page.push(1, p[0], p[1]);
        if (event.button === 0) canvas.setPointerCapture(event.pointerId);
        if (event.button === 0 || event.button === 2) self.button(event.button, true, p);
      });
      canvas.addEventListener('pointermove', function(event) {
        if (!event.isPrimary) return;
        self.tell(event);
        var p = self.at(event);
        page.push(1, p[0], p[1]);
        // A second mouse button pressed or released while another is held comes as a move.
        if (event.button === 0 || event.button === 2) {
          var bit = event.button === 0 ? 1 : 2;
          self.button(event.button, (event.buttons & bit) !== 0, p);
        }
      });
      canvas.addEventListener('pointerup', function(event) {
        if (!event.isPrimary) return;
        self.tell(event);
        var p = self.at(event);
        if (event.button === 0 || event.button === 2) self.button(event.button, false, p);
      });
      canvas.addEventListener('pointercancel', function(event) {
        if (!event.isPrimary || !self.leftDown) return;
        page.push(1, -1, -1);
        self.button(0, false, [-1, -1]);
      });
      // A tap makes no mouse events and no click afterwards: the release may have opened a
      // message box, and the click would land on its button under the finger.
      canvas.addEventListener('touchend', function(event) {
        event.preventDefault();
      }, {passive: false});
      // The name field keeps the focus when the player clicks beside it, as on the desktop:
      // the ＯＫ under it is pressed with the text still in reach. (A tap leaves the focus
      // alone anyway.)
      canvas.addEventListener('mousedown', function(event) {
        if (page.field) event.preventDefault();
      });
      canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    },
  },
  $TobimekuPointer__deps: ['$TobimekuPage'],
};

mergeInto(LibraryManager.library, LibraryTobimekuPointer);
