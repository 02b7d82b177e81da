#!/usr/bin/python3
"""Cuts the Japanese gothic into the parts the browser build ships: the part that draws the
game's own texts, for the first download, and the rest of what a name can hold in slices,
each fetched only when a text needs one of its characters.

    scripts/game-font.py <whole face> <output folder> <source folder>...

writes into the output folder:
    tobimeku-gothic-part.ttf        every character of every string literal in the game's
                                    sources, and the characters a player's name or a number
                                    is most often made of: printable ASCII, the Japanese
                                    punctuation, hiragana, katakana, full-width ASCII and
                                    signs, half-width katakana
    tobimeku-gothic-part.txt        the part's characters, as a CSS unicode-range
    slices/tobimeku-gothic-slice-NN.ttf
                                    the face's other characters that code page 932 holds
                                    (a name is Shift-JIS: the face's others can never be
                                    drawn), by JIS level: 01 the symbols, Greek and Cyrillic
                                    letters, box drawing and the NEC signs; then level 1 kanji
                                    (the common ones), level 2 and the IBM extensions, each
                                    cut in runs of consecutive codes of about SLICE_SIZE
    slices.json                     {"slices": [{"file": site path, "characters":
                                    unicode-range}, ...]}, for the page

Each glyph keeps its outline and its hinting as they are: the subset keeps the face's
font program, control value program and control values (fpgm, prep, cvt) whole and each
glyph's own instructions, so every part draws what it holds exactly as the whole face does.

The parts are derived programs of the whole face under its licence (the IPA Font License),
which forbids the original's name as a derived program's font or file name: they are named
Tobimeku Gothic Part and Tobimeku Gothic Slice NN.
platform/web/site/fonts/TobimekuGothicPart-README.txt says how to put the original in their
place.

Runs with Debian's python3, which has fontTools (python3-fonttools).
"""
import json
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"|\'((?:[^\'\\\n]|\\.)*)\'')
SOURCES = ('.cpp', '.h', '.js')
RANGES = [
    (0x20, 0x7E),      # ASCII
    (0x3000, 0x303F),  # Japanese punctuation
    (0x3041, 0x3096),  # hiragana
    (0x309B, 0x309E),  # sound marks
    (0x30A1, 0x30FE),  # katakana
    (0xFF01, 0xFF5E),  # full-width ASCII
    (0xFF61, 0xFF9F),  # half-width katakana
    (0xFFE0, 0xFFE5),  # full-width signs (￥, ￣)
]
PART = ('Tobimeku Gothic Part', 'TobimekuGothicPart')
SLICE = ('Tobimeku Gothic Slice {:02d}', 'TobimekuGothicSlice{:02d}')
SLICE_FOLDER = 'slices'
# Characters a slice of kanji holds, about: some 35 KB compressed, so a name of four
# kanji costs a first visit some 140 KB at most.
SLICE_SIZE = 96
# Where the slices lie in the site, from its top.
SITE_FOLDER = 'fonts/' + SLICE_FOLDER


def game_characters(folders):
    characters = set()
    for first, last in RANGES:
        characters.update(chr(code) for code in range(first, last + 1))
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob('*')):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            for match in LITERAL.finditer(path.read_text(encoding='utf-8')):
                characters.update(c for c in ''.join(match.groups(default='')) if c >= ' ')
    return characters


def shift_jis_characters():
    """Every character a two-byte code of code page 932 gives, with its lowest such code:
    what a name the game reads or stores can hold beyond single bytes (ASCII and half-width
    katakana, all in the part)."""
    codes = {}
    for lead in [*range(0x81, 0xA0), *range(0xE0, 0xFD)]:
        for trail in [*range(0x40, 0x7F), *range(0x80, 0xFD)]:
            try:
                character = bytes([lead, trail]).decode('cp932')
            except UnicodeDecodeError:
                continue
            codes.setdefault(ord(character), lead << 8 | trail)
    return codes


def jis_group(code):
    """Which run of slices a two-byte code belongs to, in the order they are numbered."""
    if code < 0x889F:
        return 0  # symbols, letters, box drawing, the NEC signs (row 13)
    if code <= 0x9872:
        return 1  # level 1 kanji
    if code <= 0xEAA4:
        return 2  # level 2 kanji
    return 3      # the NEC-selected and IBM extensions


def slice_characters(face_characters, part):
    """The slices' characters, each a list of code points, in their order."""
    codes = {c: code for c, code in shift_jis_characters().items()
             if c in face_characters and c not in part}
    slices = []
    for group in range(4):
        members = sorted((c for c in codes if jis_group(codes[c]) == group), key=codes.get)
        if not members:
            continue
        # The symbols are one slice; the kanji in runs of about SLICE_SIZE.
        count = 1 if group == 0 else max(1, round(len(members) / SLICE_SIZE))
        for n in range(count):
            slices.append(members[n * len(members) // count:(n + 1) * len(members) // count])
    return slices


def unicode_range(code_points):
    """Code points as a CSS unicode-range: U+20-7E,U+3000,..."""
    runs = []
    for code_point in sorted(code_points):
        if runs and runs[-1][1] == code_point - 1:
            runs[-1][1] = code_point
        else:
            runs.append([code_point, code_point])
    return ','.join(f'U+{a:X}' if a == b else f'U+{a:X}-{b:X}' for a, b in runs)


def rename(font, family, postscript):
    """A part's own names: family, full, unique and PostScript, in every language."""
    names = font['name']
    version = names.getDebugName(5) or ''
    for record in names.names:
        if record.nameID in (1, 4, 16):
            record.string = family
        elif record.nameID == 3:
            record.string = f'{postscript} {version}'.strip()
        elif record.nameID == 6:
            record.string = postscript
    # Names that could still carry the original's (descriptions, sample texts) go.
    names.names = [r for r in names.names if r.nameID in (0, 1, 2, 3, 4, 5, 6, 16, 17)]


def cut(whole, code_points, names, path):
    options = subset.Options()
    options.notdef_outline = True
    options.name_IDs = ['*']
    options.name_languages = ['*']
    # The hinting as it is (the default, said here as the parts rely on it).
    options.hinting = True
    # The whole face's dates, not the build's: the same face cuts the same parts.
    font = TTFont(whole, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(code_points))
    subsetter.subset(font)
    rename(font, *names)
    path.parent.mkdir(parents=True, exist_ok=True)
    font.save(path)


def main(whole, output, folders):
    output = pathlib.Path(output)
    face_characters = set(TTFont(whole).getBestCmap())
    part = {ord(c) for c in game_characters(folders)} & face_characters
    cut(whole, part, PART, output / 'tobimeku-gothic-part.ttf')
    (output / 'tobimeku-gothic-part.txt').write_text(unicode_range(part) + '\n')
    table = []
    for number, members in enumerate(slice_characters(face_characters, part), start=1):
        name = f'tobimeku-gothic-slice-{number:02d}.ttf'
        cut(whole, members, (SLICE[0].format(number), SLICE[1].format(number)),
            output / SLICE_FOLDER / name)
        table.append({'file': f'{SITE_FOLDER}/{name}', 'characters': unicode_range(members)})
    (output / 'slices.json').write_text(
        json.dumps({'slices': table}, separators=(',', ':')) + '\n')


if __name__ == '__main__':
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
