#!/usr/bin/python3
"""Cuts the part of the Japanese gothic that draws the game's own texts, for the browser
build's first download (the whole face follows the first frame).

    scripts/game-font.py <whole face> <part to write> <source folder>...

The part holds every character of every string literal in the game's sources, and the
characters a player's name or a number is most often made of: printable ASCII, the
Japanese punctuation, hiragana, katakana, full-width ASCII and half-width katakana. Each
glyph keeps its outline and its hinting instructions as they are, so the part draws what
it holds exactly as the whole face does. A text with another character waits for the
whole face.

The part is a derived program of the whole face under its licence (the IPA Font License),
which forbids the original's name as the derived program's font or file name: the part
is named Tobimeku Gothic Part. platform/web/site/fonts/TobimekuGothicPart-README.txt says
how to put the original in its place.

Runs with Debian's python3, which has fontTools (python3-fonttools).
"""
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
]
FAMILY = 'Tobimeku Gothic Part'
POSTSCRIPT = 'TobimekuGothicPart'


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


def rename(font):
    """The part's own names: family, full, unique and PostScript, in every language."""
    names = font['name']
    version = names.getDebugName(5) or ''
    for record in names.names:
        if record.nameID in (1, 4, 16):
            record.string = FAMILY
        elif record.nameID == 3:
            record.string = f'{POSTSCRIPT} {version}'.strip()
        elif record.nameID == 6:
            record.string = POSTSCRIPT
    # Names that could still carry the original's (descriptions, sample texts) go.
    names.names = [r for r in names.names if r.nameID in (0, 1, 2, 3, 4, 5, 6, 16, 17)]


def main(whole, part, folders):
    options = subset.Options()
    options.notdef_outline = True
    options.name_IDs = ['*']
    options.name_languages = ['*']
    font = TTFont(whole)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(ord(c) for c in game_characters(folders)))
    subsetter.subset(font)
    rename(font)
    font.save(part)


if __name__ == '__main__':
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
