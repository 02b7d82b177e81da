// Code page 932 for base/shift_jis_codec_web.cpp (linked with --js-library): the engine's
// own Shift_JIS decoder, and an encoder made once from it.

var LibraryShiftJisCodec = {
  // Writes the UTF-8 of `length` code page 932 bytes at `input` to `output` (room for
  // `capacity` bytes); returns the UTF-8 length, or -1 when a sequence forms no character.
  tobimeku_cp932_decode: function(input, length, output, capacity) {
    var text;
    try {
      text = new TextDecoder('shift_jis', {fatal: true}).decode(HEAPU8.subarray(input, input + length));
    } catch (error) {
      return -1;
    }
    var bytes = new TextEncoder().encode(text);
    if (bytes.length > capacity) return -1;
    HEAPU8.set(bytes, output);
    return bytes.length;
  },

  // The encoder's table: each character's first code, passing over the NEC-selected copies
  // of the IBM rows (lead bytes 0xED and 0xEE) as Windows does, so those come last.
  $Cp932Table: function() {
    if (Cp932Table.codes) return Cp932Table.codes;
    var codes = new Map();
    var decoder = new TextDecoder('shift_jis', {fatal: true});
    var add = function(bytes) {
      var character;
      try {
        character = decoder.decode(new Uint8Array(bytes));
      } catch (error) {
        return;
      }
      if (character.length > 0 && !codes.has(character)) codes.set(character, bytes);
    };
    var lead, trail;
    for (var single = 0; single < 0x100; ++single) add([single]);
    for (lead = 0x81; lead <= 0xFC; ++lead) {
      if ((lead > 0x9F && lead < 0xE0) || lead === 0xED || lead === 0xEE) continue;
      for (trail = 0x40; trail <= 0xFC; ++trail) add([lead, trail]);
    }
    for (lead = 0xED; lead <= 0xEE; ++lead)
      for (trail = 0x40; trail <= 0xFC; ++trail) add([lead, trail]);
    Cp932Table.codes = codes;
    return codes;
  },

  // Writes the code page 932 bytes of `length` UTF-8 bytes at `input` to `output` (room for
  // `length` bytes: no character grows); returns their count, or -1 on input that is not
  // UTF-8 or holds a character code page 932 has no form for.
  tobimeku_cp932_encode__deps: ['$Cp932Table'],
  tobimeku_cp932_encode: function(input, length, output) {
    var codes = Cp932Table();
    var text;
    try {
      text = new TextDecoder('utf-8', {fatal: true}).decode(HEAPU8.subarray(input, input + length));
    } catch (error) {
      return -1;
    }
    var written = 0;
    for (var character of text) {
      var bytes = codes.get(character);
      if (!bytes) return -1;
      for (var i = 0; i < bytes.length; ++i) HEAPU8[output + written++] = bytes[i];
    }
    return written;
  },
};

mergeInto(LibraryManager.library, LibraryShiftJisCodec);
