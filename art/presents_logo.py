#!/usr/bin/env python3
"""Writes the SVG of the presents screen's logo animation to stdout.

24 frames of 80x60, stacked downward, on white. Two face-down cards drop onto
the screen one after the other with a little bounce, turn over one after the
other to show a black and a red ace (a pair), hop once and come to rest. The
last frames are identical, so the animation ends on a still picture.
"""
import math

FRAMES, W, H = 24, 80, 60
CARD_W, CARD_H = 28, 39
REST_Y = 31          # card centre once landed
SUITS = {
    "spade": "M50,1 C40,20 2,38 2,63 C2,78 14,87 27,87 C36,87 43,82 46,76 "
             "C45,87 40,94 31,99 L69,99 C60,94 55,87 54,76 C57,82 64,87 73,87 "
             "C86,87 98,78 98,63 C98,38 60,20 50,1 Z",
    "heart": "M50,97 C36,80 2,58 2,30 C2,13 14,3 28,3 C39,3 46,10 50,20 "
             "C54,10 61,3 72,3 C86,3 98,13 98,30 C98,58 64,80 50,97 Z",
}


def drop(frame, start):
    """Centre height of a card that starts falling at `start`: it falls for
    six frames, overshoots into a small bounce and settles."""
    t = frame - start
    if t < 0:
        return None
    path = [-15, -3, 9, 19, 26, 31, 27, 29, 31]
    return path[t] if t < len(path) else REST_Y


def flip(frame, start):
    """Horizontal scale and side of a card turning over in five frames:
    (scale, face_up)."""
    t = frame - start
    if t < 0:
        return 1.0, False
    if t >= 5:
        return 1.0, True
    angle = math.pi * (t + 1) / 6
    return max(abs(math.cos(angle)), 0.08), angle > math.pi / 2


def hop(frame):
    """A last small jump of both cards together."""
    return {18: -4, 19: -6, 20: -3}.get(frame, 0)


def card(cx, cy, tilt, scale, face_up, suit, colour):
    body = [f'<g transform="translate({cx} {cy}) rotate({tilt}) scale({scale:.3f} 1)">']
    body.append(f'<rect x="{-CARD_W/2}" y="{-CARD_H/2}" width="{CARD_W}" height="{CARD_H}" '
                f'rx="3" fill="#{"fdfaf1" if face_up else "fbf8f0"}" stroke="#2b2b2b" stroke-width="1"/>')
    if face_up:
        body.append(f'<path d="{SUITS[suit]}" fill="{colour}" '
                    f'transform="translate(-7 -6) scale(0.14)"/>')
        body.append(f'<text x="-10.5" y="-9" font-family="\'M PLUS 1\'" font-weight="800" '
                    f'font-size="8" fill="{colour}">A</text>')
        body.append(f'<text x="10.5" y="9" font-family="\'M PLUS 1\'" font-weight="800" '
                    f'font-size="8" fill="{colour}" transform="rotate(180 10.5 9)">A</text>')
    else:
        body.append(f'<rect x="{-CARD_W/2+2.5}" y="{-CARD_H/2+2.5}" width="{CARD_W-5}" '
                    f'height="{CARD_H-5}" rx="1.5" fill="url(#lattice)" stroke="#d9b45c" stroke-width="0.8"/>')
    body.append('</g>')
    return "".join(body)


def sparkle(cx, cy, r, opacity):
    pts = []
    for i in range(8):
        a = math.pi * i / 4 - math.pi / 2
        rr = r if i % 2 == 0 else r * 0.32
        pts.append(f"{cx + rr*math.cos(a):.2f},{cy + rr*math.sin(a):.2f}")
    return (f'<polygon points="{" ".join(pts)}" fill="#f0c23c" stroke="#b8860b" '
            f'stroke-width="0.5" fill-opacity="{opacity}" stroke-opacity="{opacity}"/>')


def frame_svg(k):
    parts = []
    cards = [  # (x centre, tilt, drop start, flip start, suit, colour)
        (27, -9, 0, 9, "spade", "#141414"),
        (53, 9, 3, 12, "heart", "#d8121f"),
    ]
    for cx, tilt, d0, f0, suit, colour in cards:
        cy = drop(k, d0)
        if cy is None:
            continue
        scale, face_up = flip(k, f0)
        parts.append(card(cx, cy + hop(k), tilt, scale, face_up, suit, colour))
    sparkles = {17: [(40, 13, 4, 0.6)], 18: [(40, 10, 7, 1.0), (18, 8, 3, 0.8)],
                19: [(40, 9, 6, 1.0), (64, 8, 3.5, 0.9)], 20: [(40, 9, 5, 1.0)]}
    for s in sparkles.get(k, []):
        parts.append(sparkle(*s))
    if k >= 21:
        parts.append(sparkle(40, 9, 4.5, 1.0))
    return "".join(parts)


def main():
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H*FRAMES}" '
           f'viewBox="0 0 {W} {H*FRAMES}">',
           '<defs><pattern id="lattice" width="4" height="4" patternUnits="userSpaceOnUse" '
           'patternTransform="rotate(45)"><rect width="4" height="4" fill="#8e1526"/>'
           '<path d="M0,0 H4 M0,0 V4" stroke="#c9a04a" stroke-width="0.7"/></pattern>']
    for k in range(FRAMES):
        out.append(f'<clipPath id="f{k}"><rect x="0" y="{k*H}" width="{W}" height="{H}"/></clipPath>')
    out.append('</defs>')
    out.append(f'<rect width="{W}" height="{H*FRAMES}" fill="#ffffff"/>')
    for k in range(FRAMES):
        out.append(f'<g clip-path="url(#f{k})"><g transform="translate(0 {k*H})">'
                   f'{frame_svg(k)}</g></g>')
    out.append('</svg>')
    print("\n".join(out))


if __name__ == "__main__":
    main()
