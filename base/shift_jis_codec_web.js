// Code page 932 for base/shift_jis_codec_web.cpp (linked with --js-library). The engines'
// Shift_JIS decoders agree on every double-byte character (Windows' table with its NEC and
// IBM rows) but not on single bytes: node's swaps some control codes, and the page's takes
// 0x80 for a character. Single bytes therefore follow code page 932 here (ASCII as it is,
// 0xA1 to 0xDF the half-width katakana, nothing else), and double bytes come from the
// engine, read once into a table that both directions use.

var LibraryShiftJisCodec = {
  $Cp932: {
    // Both directions as tables over UTF-16 code units (every character of code page 932
    // is one): 0 where there is none. Characters below 0x80 are ASCII, and never looked up.
    pairs: null,  // lead << 8 | trail -> the character
    codes: null,  // character -> its code: one byte below 0x100, else lead << 8 | trail

    isLead: function(byte) {
      return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    },

    read: function() {
      if (Cp932.pairs) return;
      var pairs = new Uint16Array(0x10000);
      var codes = new Uint16Array(0x10000);
      for (var single = 0xA1; single <= 0xDF; ++single) codes[0xFF61 + single - 0xA1] = single;
      // Of two codes for one character the first is written, passing over the NEC-selected
      // copies of the IBM rows (lead bytes 0xED and 0xEE) as Windows does: they come last.
      var leads = [];
      for (var lead = 0x81; lead <= 0xFC; ++lead)
        if (Cp932.isLead(lead) && lead !== 0xED && lead !== 0xEE) leads.push(lead);
      leads.push(0xED, 0xEE);
      var trails = [];
      for (var trail = 0x40; trail <= 0xFC; ++trail)
        if (trail !== 0x7F) trails.push(trail);
      // Every pair is decoded in one call, each followed by a line feed (never a trail
      // byte), which the decoder always reads as itself: a pair with a character gives one
      // line of that one character; one without gives U+FFFD, with the trail byte after it
      // where that byte is ASCII. Decoding the pairs one at a time took a tenth of a second
      // of the game's start.
      // Plain loops: the table is read once, while the game starts, before the engine has
      // compiled anything of it.
      var all = new Uint8Array(leads.length * trails.length * 3);
      var at = 0;
      var l, t;
      for (l = 0; l < leads.length; ++l) {
        for (t = 0; t < trails.length; ++t) {
          all[at++] = leads[l];
          all[at++] = trails[t];
          all[at++] = 0x0A;
        }
      }
      var text = new TextDecoder('shift_jis').decode(all);
      at = 0;
      for (l = 0; l < leads.length; ++l) {
        for (t = 0; t < trails.length; ++t) {
          var end = text.charCodeAt(at + 1) === 0x0A ? at + 1 : text.indexOf('\n', at);
          var character = text.charCodeAt(at);
          if (end === at + 1 && character !== 0xFFFD) {
            var code = leads[l] << 8 | trails[t];
            pairs[code] = character;
            if (!codes[character]) codes[character] = code;
          }
          at = end + 1;
        }
      }
      // Six characters have a JIS form beside the full-width one the table gives (the wave
      // dash as input methods type it, the minus sign...): both are written as the one
      // code, as the C library's converter on the desktop writes them.
      [[0x301C, 0x8160], [0x2016, 0x8161], [0x2212, 0x817C], [0x00A2, 0x8191],
       [0x00A3, 0x8192], [0x00AC, 0x81CA]].forEach(function(form) {
        if (!codes[form[0]]) codes[form[0]] = form[1];
      });
      Cp932.pairs = pairs;
      Cp932.codes = codes;
    },
  },

  // Writes the UTF-8 of `length` code page 932 bytes at `input` to `output` (room for
  // `capacity` bytes); returns the UTF-8 length, or -1 when a sequence forms no character.
  tobimeku_cp932_decode__deps: ['$Cp932'],
  tobimeku_cp932_decode: function(input, length, output, capacity) {
    Cp932.read();
    var text = '';
    for (var i = 0; i < length;) {
      var byte = HEAPU8[input + i];
      if (byte < 0x80) {
        text += String.fromCharCode(byte);
        ++i;
      } else if (byte >= 0xA1 && byte <= 0xDF) {
        text += String.fromCharCode(0xFF61 + byte - 0xA1);
        ++i;
      } else {
        var character = i + 1 < length && Cp932.isLead(byte) ?
            Cp932.pairs[byte << 8 | HEAPU8[input + i + 1]] : 0;
        if (!character) return -1;
        text += String.fromCharCode(character);
        i += 2;
      }
    }
    var bytes = new TextEncoder().encode(text);
    if (bytes.length > capacity) return -1;
    HEAPU8.set(bytes, output);
    return bytes.length;
  },

  // Writes the code page 932 bytes of `length` UTF-8 bytes at `input` to `output` (room for
  // `length` bytes: no character grows); returns their count, or -1 on input that is not
  // UTF-8 or holds a character code page 932 has no form for.
  tobimeku_cp932_encode__deps: ['$Cp932'],
  tobimeku_cp932_encode: function(input, length, output) {
    Cp932.read();
    var text;
    try {
      text = new TextDecoder('utf-8', {fatal: true}).decode(HEAPU8.subarray(input, input + length));
    } catch (error) {
      return -1;
    }
    var written = 0;
    for (var i = 0; i < text.length; ++i) {
      var character = text.charCodeAt(i);
      var code = character < 0x80 ? character : Cp932.codes[character];
      if (!code && character) return -1;  // (a character beyond U+FFFF is two halves: none)
      if (code >= 0x100) HEAPU8[output + written++] = code >> 8;
      HEAPU8[output + written++] = code & 0xFF;
    }
    return written;
  },
};

mergeInto(LibraryManager.library, LibraryShiftJisCodec);
