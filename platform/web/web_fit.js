// How big the game's picture stands on the page (linked with --js-library): the largest
// size that fits below the menu bar, in either orientation. Where a whole number of device
// pixels per game pixel fills the screen well the picture stays crisp; otherwise the
// browser scales it smoothly. Either way the canvas covers a whole number of device pixels
// in both directions, so no column or row of the picture is dropped or doubled. The
// canvas's own bitmap stays at the game's size (one canvas pixel a game pixel); only its
// size on the page changes.
//
// The page re-fits at once when the window is resized or turned, when the pixel ratio
// changes (another screen, the browser's zoom), when the menu bar's height changes (its
// face arrives late) and, while the name field has the focus, when an on-screen keyboard
// takes part of the screen.

var LibraryTobimekuFit = {
  $TobimekuFit: {
    // A whole scale is kept when it shows the picture at least this large, against the
    // largest fractional one; below that a crisp picture would waste too much screen.
    crispShare: 0.9,
    // Chrome lays out in sixty-fourths of a CSS pixel: a length that is no multiple of it
    // is cut down, and a canvas meant for 800 device pixels would cover 799.97 of them.
    layoutUnits: 64,
    // How far from a whole device pixel a length may land and still count as landing on one.
    tolerance: 0.01,
    // Fractional sizes are sought this many device pixels below the largest at most.
    searchSpan: 256,
    unit: 1,  // CSS pixels per game pixel, as last fitted
    shown: '',  // the size last set, to leave an unchanged canvas alone
    ratio: 0,  // the pixel ratio the media query below watches
    resolution: null,
    menuHeight: -1,

    // The CSS length, in whole layout units, closest to `device` device pixels, and how
    // many device pixels it misses them by.
    cssLength: function(device, ratio) {
      var units = device / ratio * TobimekuFit.layoutUnits;
      var best = null;
      [Math.floor(units), Math.ceil(units)].forEach(function(whole) {
        var css = whole / TobimekuFit.layoutUnits;
        var miss = Math.abs(css * ratio - device);
        if (!best || miss < best.miss) best = {css: css, miss: miss};
      });
      return best;
    },

    // The largest exact length of at most `most` device pixels (within searchSpan), or
    // failing that the one that comes closest to whole device pixels.
    exactBelow: function(most, ratio) {
      var best = null;
      for (var device = most; device >= 1 && device > most - TobimekuFit.searchSpan; --device) {
        var length = TobimekuFit.cssLength(device, ratio);
        length.device = device;
        if (!best || length.miss < best.miss) best = length;
        if (length.miss < TobimekuFit.tolerance / 2) break;
      }
      return best;
    },

    // The exact length closest to `ideal` device pixels and at most `most` of them.
    exactNear: function(ideal, most, ratio) {
      var best = null;
      var top = Math.min(most, Math.round(ideal) + TobimekuFit.searchSpan);
      for (var device = top; device >= 1 && device > top - 2 * TobimekuFit.searchSpan; --device) {
        var length = TobimekuFit.cssLength(device, ratio);
        if (length.miss >= TobimekuFit.tolerance / 2) continue;
        if (best && Math.abs(device - ideal) >= Math.abs(best.device - ideal)) break;
        length.device = device;
        best = length;
      }
      return best || TobimekuFit.cssLength(Math.min(most, Math.round(ideal)), ratio);
    },

    // The picture's CSS size for a `width` × `height` game picture in an area of
    // `areaWidth` × `areaHeight` CSS pixels at `ratio` device pixels per CSS pixel.
    size: function(width, height, areaWidth, areaHeight, ratio) {
      var fit = TobimekuFit;
      var deviceWidth = Math.max(1, Math.floor(areaWidth * ratio + 1e-6));
      var deviceHeight = Math.max(1, Math.floor(areaHeight * ratio + 1e-6));
      var most = Math.min(deviceWidth / width, deviceHeight / height);
      var whole = Math.floor(most + 1e-9);
      if (whole >= 1 && whole >= most * fit.crispShare) {
        var crispWidth = fit.cssLength(whole * width, ratio);
        var crispHeight = fit.cssLength(whole * height, ratio);
        if (crispWidth.miss < fit.tolerance && crispHeight.miss < fit.tolerance)
          return {width: crispWidth.css, height: crispHeight.css, crisp: true};
      }
      // The width first, then the height nearest the picture's own proportions.
      var across = fit.exactBelow(Math.max(1, Math.floor(most * width + 1e-6)), ratio);
      var down = fit.exactNear(across.device * height / width, deviceHeight, ratio);
      return {width: across.css, height: down.css, crisp: false};
    },

    // The CSS pixels the page offers the game: the layout viewport, and while the name
    // field is being typed into, no more height than an on-screen keyboard leaves visible.
    area: function() {
      var root = document.documentElement;
      var area = {width: root.clientWidth, height: root.clientHeight, typing: false};
      var view = window.visualViewport;
      var field = TobimekuPage.field;
      if (view && field && document.activeElement === field) {
        var visible = view.height * view.scale;
        if (visible < area.height - 1) {
          area.height = visible;
          area.typing = true;
        }
      }
      return area;
    },

    fit: function() {
      var fit = TobimekuFit;
      var page = TobimekuPage;
      var canvas = page.canvas;
      if (!canvas || !canvas.width || !page.frame || page.frame.hidden) return;
      var ratio = window.devicePixelRatio || 1;
      fit.watchRatio(ratio);
      var area = fit.area();
      fit.menuHeight = page.menuBar.getBoundingClientRect().height;
      var size = fit.size(canvas.width, canvas.height, area.width,
                          Math.max(1, area.height - fit.menuHeight), ratio);
      // With a keyboard up the game stands at the top, where the browser shows the field.
      page.root.classList.toggle('typing', area.typing);
      var shown = size.width + ' ' + size.height + ' ' + size.crisp;
      if (shown !== fit.shown) {
        fit.shown = shown;
        canvas.style.width = size.width + 'px';
        canvas.style.height = size.height + 'px';
        canvas.classList.toggle('smooth', !size.crisp);
      }
      fit.unit = size.width / canvas.width;
      if (page.field) TobimekuField.place();
      if (area.typing && window.visualViewport && window.visualViewport.offsetTop > 0)
        window.scrollTo(0, 0);
    },

    // A change of the pixel ratio changes no size the window reports: a media query for
    // the present ratio says when it stops matching.
    watchRatio: function(ratio) {
      var fit = TobimekuFit;
      if (ratio === fit.ratio || !window.matchMedia) return;
      if (fit.resolution) fit.resolution.removeEventListener('change', fit.fit);
      fit.ratio = ratio;
      fit.resolution = window.matchMedia('(resolution: ' + ratio + 'dppx)');
      fit.resolution.addEventListener('change', fit.fit);
    },

    listen: function() {
      var fit = TobimekuFit;
      fit.shown = '';
      window.addEventListener('resize', fit.fit);
      if (window.visualViewport) window.visualViewport.addEventListener('resize', fit.fit);
      if (window.ResizeObserver) {
        new ResizeObserver(function() {
          var page = TobimekuPage;
          if (page.menuBar && page.menuBar.getBoundingClientRect().height !== fit.menuHeight)
            fit.fit();
        }).observe(TobimekuPage.menuBar);
      }
    },
  },
  $TobimekuFit__deps: ['$TobimekuPage', '$TobimekuField'],
};

mergeInto(LibraryManager.library, LibraryTobimekuFit);
