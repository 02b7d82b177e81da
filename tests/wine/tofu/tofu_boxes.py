"""Finds the boxes a font engine draws for characters its font lacks ("tofu") in text
rendered on a plain background, given as a binary PGM on standard input:

    convert shot.png -colorspace gray -depth 8 pgm:- | python3 tofu_boxes.py

prints one line "x y width height" per box found. Such a box is a closed rectangle
outline, taller than wide and empty inside: the glyph Wine's Latin faces draw for a
character they lack. The squares ロ and 口, the real glyphs nearest to it, are no taller
than wide.
"""

import sys
from collections import Counter


def read_pgm(data):
    fields = []
    position = 0
    while len(fields) < 4:
        while data[position : position + 1].isspace():
            position += 1
        if data[position : position + 1] == b"#":
            position = data.index(b"\n", position)
            continue
        end = position
        while not data[end : end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    magic, width, height, maximum = fields
    if magic != b"P5" or int(maximum) > 255:
        sys.exit("tofu_boxes.py: want an 8-bit binary PGM")
    width, height = int(width), int(height)
    pixels = data[position + 1 : position + 1 + width * height]
    return width, height, pixels


def ink_mask(width, height, pixels):
    # Text is darker than the background, the commonest grey; anti-aliased strokes of a
    # box's sides are lighter than its top and bottom, and still count.
    background = Counter(pixels).most_common(1)[0][0]
    return [pixels[y * width : (y + 1) * width] for y in range(height)], background - 40


def components(width, height, rows, threshold):
    seen = [[False] * width for _ in range(height)]
    for y in range(height):
        for x in range(width):
            if seen[y][x] or rows[y][x] >= threshold:
                continue
            seen[y][x] = True
            stack, left, top, right, bottom = [(x, y)], x, y, x, y
            while stack:
                cx, cy = stack.pop()
                left, right = min(left, cx), max(right, cx)
                top, bottom = min(top, cy), max(bottom, cy)
                for ny in range(max(cy - 1, 0), min(cy + 2, height)):
                    for nx in range(max(cx - 1, 0), min(cx + 2, width)):
                        if not seen[ny][nx] and rows[ny][nx] < threshold:
                            seen[ny][nx] = True
                            stack.append((nx, ny))
            yield left, top, right, bottom


def is_box(rows, threshold, left, top, right, bottom):
    width, height = right - left + 1, bottom - top + 1
    if width < 4 or height < 7 or height * 10 < width * 13:
        return False
    ink = lambda x, y: rows[y][x] < threshold
    edges = all(ink(x, top) and ink(x, bottom) for x in range(left, right + 1)) and all(
        ink(left, y) and ink(right, y) for y in range(top, bottom + 1)
    )
    hollow = not any(
        ink(x, y) for y in range(top + 1, bottom) for x in range(left + 1, right)
    )
    return edges and hollow


def main():
    width, height, pixels = read_pgm(sys.stdin.buffer.read())
    rows, threshold = ink_mask(width, height, pixels)
    for left, top, right, bottom in components(width, height, rows, threshold):
        if is_box(rows, threshold, left, top, right, bottom):
            print(left, top, right - left + 1, bottom - top + 1)


if __name__ == "__main__":
    main()
