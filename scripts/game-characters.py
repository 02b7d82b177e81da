#!/usr/bin/env python3
"""Prints the characters the game draws with its own texts, for the part of the Japanese
gothic that the browser build's first download carries (the whole face follows it).

Every character of every string literal in the game's sources, and the characters a
player's name or a number is most often made of: printable ASCII, the Japanese
punctuation, hiragana, katakana, full-width ASCII and half-width katakana. A text with a
character outside these waits for the whole face.

    scripts/game-characters.py <source folder>... > characters.txt
"""
import pathlib
import re
import sys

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


def main(folders):
    characters = set()
    for first, last in RANGES:
        characters.update(chr(code) for code in range(first, last + 1))
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob('*')):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            for match in LITERAL.finditer(path.read_text(encoding='utf-8')):
                characters.update(c for c in ''.join(match.groups(default='')) if c >= ' ')
    sys.stdout.write(''.join(sorted(characters)) + '\n')


if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
