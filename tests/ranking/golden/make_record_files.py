#!/usr/bin/env python3
"""Writes the committed record files the ranking tests load and compare against.

They are made here, from the file format alone and not by the game's code, so that a
change to the game's reading, writing or scrambling that would leave players' files
unreadable fails the tests. The format:

  the record text  "[record]" + five records joined by ":", each record being
                   name + "," + points + "," + clear seconds + "," + accuracy
                   (names as stored Shift-JIS bytes, numbers in signed decimal);
  each text byte   exclusive-or 0x1F (the scrambling key);
  then one NUL     unscrambled.

Run it from anywhere; it rewrites the files beside it.
"""
import os

KEY = 0x1F

# name (text, written as code page 932), points, clear seconds, accuracy; rank 1 first.
# The second name holds characters whose second byte is "\" (0x5C) and a ":"; the third is
# half-width katakana; the last is empty with the extreme numbers.
GOLDEN = [
    ("山田花子", 2916, 30, 87),
    ("ソ表:能", 1666, 60, 100),
    ("ｱｲｳ", 500, 100, 50),
    ("Taro", -5, 0, -1),
    ("", -2147483648, 2147483647, 0),
]
DEFAULTS = [("none", 0, 0, 0)] * 5
# A table no game can enter (a game scores at most 100000 points): for playing the
# unranked ending.
UNBEATABLE = [("名人", 2147483647, 1, 100)] * 5


def record_file(entries):
    text = b"[record]" + b":".join(
        name.encode("cp932") + b"," + b",".join(str(n).encode("ascii") for n in numbers)
        for name, *numbers in entries)
    return bytes(byte ^ KEY for byte in text) + b"\0"


here = os.path.dirname(os.path.abspath(__file__))
for file_name, entries in (("golden.rck", GOLDEN), ("default.rck", DEFAULTS),
                           ("unbeatable.rck", UNBEATABLE)):
    with open(os.path.join(here, file_name), "wb") as out:
        out.write(record_file(entries))
