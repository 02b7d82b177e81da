#!/usr/bin/env python3
"""Composes review pictures from the rendered artwork, the way the game puts
them together, so the art can be judged in place before the game runs it:

  title.png     felt, logo through its mask, the three buttons (one per look)
  table.png     felt tiled to 800x600, frame keyed over it, backs and a few
                faces built from the parts image, a taken pair, counters,
                message and clock text
  presents.png  the last logo frame and the maker's name on white

Usage: review.py RES_DIR OUT_DIR   (needs ImageMagick and fontconfig)
"""
import os
import subprocess
import sys
import tempfile

res, out = sys.argv[1], sys.argv[2]
os.makedirs(out, exist_ok=True)
tmp = tempfile.mkdtemp()
font = subprocess.run(["fc-match", "-f", "%{file}", "IPAGothic"],
                      capture_output=True, text=True, check=True).stdout


def im(*args):
    subprocess.run(["convert", *map(str, args)], check=True)


def identify(path):
    w, h = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                          text=True, check=True).stdout.split()
    return int(w), int(h)


def r(name):
    return os.path.join(res, name)


def t(name):
    return os.path.join(tmp, name)


def masked(art_file, ax, ay, w, h, mask_x, mask_y, dest_png, dx, dy):
    """Lays art through its mask onto dest (black shows the art)."""
    im(art_file, "-crop", f"{w}x{h}+{ax}+{ay}", "+repage", t("a.png"))
    im(art_file, "-crop", f"{w}x{h}+{mask_x}+{mask_y}", "+repage", "-colorspace", "gray",
       "-negate", t("m.png"))
    im(t("a.png"), t("m.png"), "-alpha", "off", "-compose", "CopyOpacity", "-composite",
       t("am.png"))
    im(dest_png, t("am.png"), "-geometry", f"+{dx}+{dy}", "-compose", "over", "-composite",
       dest_png)


# Title: felt, logo, buttons in normal, hover and pressed looks.
title = t("title.png")
im(r("title_back.grk"), title)
lw, lh = identify(r("title_logo.grk"))
masked(r("title_logo.grk"), 0, 0, lw // 2, lh, lw // 2, 0, title, 112, 25)
for row, (name, y) in enumerate([("title_lumeri", 150), ("title_ranking", 250),
                                 ("title_end", 350)]):
    bw, bh = identify(r(name + ".grk"))
    w, h = bw // 2, bh // 3
    masked(r(name + ".grk"), 0, row * h, w, h, w, row * h, title, 170, y)
im(title, "-font", font, "-pointsize", 12, "-fill", "black", "-annotate", "+267+439",
   "Tobimeku Project", "-fill", "white", "-annotate", "+266+438", "Tobimeku Project",
   os.path.join(out, "title.png"))

# Card faces, built from the parts image with the atlas's placements.
PIPS = {
    1: [(28, 39, "U")],
    7: [(13, 5, "U"), (13, 42, "U"), (13, 77, "D"), (43, 5, "U"), (43, 42, "U"),
        (43, 77, "D"), (28, 21, "U")],
    10: [(12, 3, "U"), (12, 51, "D"), (12, 79, "D"), (43, 3, "U"), (43, 51, "D"),
         (43, 79, "D"), (28, 18, "U"), (12, 33, "U"), (43, 33, "U"), (28, 70, "K")],
}
INDEX = {1: "A", 7: "7", 10: "10", 11: "J", 12: "Q", 13: "K"}


def face(suit, rank, path):
    colour = "black" if suit < 2 else "#ff0000"
    args = ["-size", "77x102", "xc:white"]
    for x, y, kind in PIPS.get(rank, []):
        ry = 33 if kind == "D" else 13
        args += ["(", r("card_parts.grk"), "-crop", f"20x22+{20*suit}+{ry}", "+repage"]
        if kind == "K":
            args += ["-fuzz", "0", "-transparent", "white"]
        args += [")", "-geometry", f"+{x}+{y}", "-composite"]
    args += ["(", r("card_parts.grk"), "-crop", f"14x13+{14*suit}+0", "+repage", ")",
             "-geometry", "+1+17", "-composite",
             "(", r("card_parts.grk"), "-crop", f"14x13+{14*suit}+55", "+repage", ")",
             "-geometry", "+61+71", "-composite"]
    text = INDEX[rank]
    x = 2 if text == "10" else 5
    args += ["-font", font, "-pointsize", 12, "-fill", colour, "-gravity", "northwest",
             "-annotate", f"+{x}+5", text,
             # turned by 180 degrees about the start of its baseline
             "-draw", f"translate {75 if text == '10' else 72},88 rotate 180 text 0,0 '{text}'",
             "-fill", "none", "-stroke", "black",
             "-draw", "rectangle 0,0 76,101"]
    im(*args, path)


def joker(path):
    im("-size", "77x102", "xc:white", "-font", font, "-pointsize", 30, "-fill", "black",
       "-gravity", "center", "-annotate", "+0+0", "J", "-gravity", "northwest",
       "-fill", "none", "-stroke", "black", "-draw", "rectangle 0,0 76,101", path)


# Table: felt tiled from the image's origin, frame keyed, backs, some faces.
table = t("table.png")
im("-size", "800x600", "tile:" + r("title_back.grk"), table)
im(r("torvane_frame.grk"), "-fuzz", "0", "-transparent", "#00ff00", t("frame.png"))
im(table, t("frame.png"), "-composite", table)
im(r("card_parts.grk"), "-crop", "77x102+0+170", "+repage", t("back.png"))
tops = [24, 150, 276, 402]
slots = [(18 + 95 * (i % 7), tops[i // 7]) for i in range(28)]
faces = {3: (0, 1), 9: (2, 10), 16: (0, 7), 26: (2, 11), 12: (0, 10), 20: "joker"}
taken = {5: (0, 13), 22: (2, 13)}
args = [table]
for i, (x, y) in enumerate(slots):
    args += [t("back.png"), "-geometry", f"+{x}+{y}", "-composite"]
im(*args, table)
for i, card in {**faces, **taken}.items():
    path = t(f"face{i}.png")
    if card == "joker":
        joker(path)
    else:
        face(*card, path)
    if i in taken:  # a taken pair: green and blue minus 64
        im(path, "-channel", "GB", "-evaluate", "subtract", "25%", "+channel", path)
    x, y = slots[i]
    im(table, path, "-geometry", f"+{x}+{y}", "-composite", table)
counter = ["-font", font, "-pointsize", 26, "-fill", "black", "-gravity", "northeast"]
for text, y in [("5回", 104), ("3回", 214), ("40％", 324), ("26枚", 433)]:
    counter += ["-annotate", f"+10+{y}", text]
im(table, *counter, "-pointsize", 24, "-gravity", "northwest",
   "-annotate", "+175+549", "あたり～、あと26枚！！",
   "-pointsize", 26, "-annotate", "+717+548", "37", os.path.join(out, "table.png"))

# Presents: white screen, last frame of the logo strip, the maker's name.
im("-size", "640x480", "xc:white",
   "(", r("presents_logo.grk"), "-crop", "80x60+0+1380", "+repage", ")",
   "-geometry", "+120+185", "-composite", r("presents_name.grk"), "-geometry", "+200+190",
   "-composite", os.path.join(out, "presents.png"))
im(r("presents_logo.grk"), "-crop", "80x60", "+repage", "miff:" + t("frames.miff"))
subprocess.run(["montage", t("frames.miff"), "-tile", "12x2", "-geometry", "+2+2",
                "-background", "#bbbbbb", os.path.join(out, "presents_frames.png")],
               check=True)
print("review pictures in", out)
