#!/usr/bin/env python3
"""Makes the deployable, versioned site from the site as the build leaves it.

    scripts/version-site.py <unversioned site> <versioned site>

Every file but the page (index.html), the offline cache (sw.js), the manifest and the
texts gets its content's hash in its name (tobimeku.js becomes tobimeku.<hash>.js), so a
name only ever holds one content: a host may let browsers keep those files for a year,
and a browser can never put one version's file beside another's. The files that name
others are rewritten to the hashed names: the style sheet (its icons), the loader
start.js (a table of the game's files with their sizes and hashes, which it checks what
arrives against), the manifest and the page, whose <html> carries the version and whose
scripts and style sheet carry their hash for the browser to check (integrity).

sw.js gets the version, a hash over every file of the site, and the list of those files
with their sizes and hashes: it installs a version only when every one of them arrived
whole. Beside each file that compresses well lies its gzip (.gz), which a host sends to
browsers that take it (nginx: gzip_static).

The versioned site replaces the folder named, which is written whole beside it first.
The same unversioned site always gives the same versioned one, byte for byte.
"""

import base64
import gzip
import hashlib
import json
import os
import re
import shutil
import sys

# Files whose names stay: what a browser or a host asks for by name.
FIXED_NAMES = {"index.html", "sw.js", "manifest.webmanifest"}
FIXED_SUFFIXES = (".txt",)
# Hex digits of the content's SHA-256 in a hashed name; platform/web/nginx/tobimeku.conf
# recognises hashed names by exactly this many.
HASH_DIGITS = 12
# Files that name others by their path, in quotes or in url(...).
NAMING_SUFFIXES = (".css", ".html", ".webmanifest")
# What start.js and sw.js hold in place of the tables until this step writes them.
FILES_MARK = "/* version step: files */ null"
VERSION_MARK = "/* version step: version */ null"
# Compressed copies for the files a browser takes compressed, when they gain enough.
GZIP_SUFFIXES = (".html", ".js", ".css", ".svg", ".wasm", ".data", ".ttf", ".json", ".webmanifest", ".txt")
GZIP_SMALLEST = 1024
GZIP_GAIN = 0.9


def fail(message):
    sys.exit(f"version-site.py: {message}")


def integrity(content):
    return "sha256-" + base64.b64encode(hashlib.sha256(content).digest()).decode()


def hashed_name(path, content):
    folder, name = os.path.split(path)
    stem, dot, suffix = name.rpartition(".")
    digest = hashlib.sha256(content).hexdigest()[:HASH_DIGITS]
    name = f"{stem}.{digest}.{suffix}" if dot else f"{name}.{digest}"
    return f"{folder}/{name}" if folder else name


def is_fixed(path):
    return path in FIXED_NAMES or path.endswith(FIXED_SUFFIXES)


def read_site(folder):
    files = {}
    for directory, subdirectories, names in os.walk(folder):
        subdirectories[:] = sorted(d for d in subdirectories if not d.startswith("."))
        for name in sorted(names):
            if name.startswith(".") or name.endswith(".gz"):
                continue
            full = os.path.join(directory, name)
            path = os.path.relpath(full, folder).replace(os.sep, "/")
            with open(full, "rb") as source:
                files[path] = source.read()
    return files


def rename_references(content, renamed):
    """The paths of renamed files, quoted or in url(...), replaced by their new names."""
    text = content.decode("utf-8")
    for old, new in renamed.items():
        text = re.sub(r"""(?<=["'(])""" + re.escape(old) + r"""(?=["')])""", new, text)
    return text.encode("utf-8")


def fill_mark(content, mark, value, path):
    text = content.decode("utf-8")
    if text.count(mark) != 1:
        fail(f"{path} must hold {mark!r} exactly once")
    return text.replace(mark, value).encode("utf-8")


def mark_page(content, version, written):
    """index.html: the version on <html>, and the hash of every script and style sheet."""
    text = content.decode("utf-8")
    text, count = re.subn(r'<html([^>]*) data-version="[^"]*"', rf'<html\1 data-version="{version}"',
                          text, count=1)
    if count != 1:
        fail('index.html has no <html ... data-version="">')

    def add_integrity(match):
        tag, path = match.group(0), match.group(2)
        if path not in written:
            fail(f"index.html names {path}, which the site lacks")
        return tag[:-1] + f' integrity="{integrity(written[path])}">'

    text = re.sub(r'<(script|link rel="stylesheet") (?:src|href)="([^"]+)"[^>]*>', add_integrity, text)
    return text.encode("utf-8")


def compact_json(value):
    return json.dumps(value, ensure_ascii=False, sort_keys=True, separators=(",", ":"))


def version_site(source):
    files = read_site(source)
    for needed in ("index.html", "sw.js", "start.js"):
        if needed not in files:
            fail(f"{source} has no {needed}")
    written = {}   # path in the versioned site -> content
    renamed = {}   # unversioned path -> versioned path
    table = {}     # unversioned path -> [versioned path, bytes, integrity], for start.js

    def add_hashed(path, content):
        name = hashed_name(path, content)
        written[name] = content
        renamed[path] = name
        table[path] = [name, len(content), integrity(content)]

    hashed = [p for p in files if not is_fixed(p) and p != "start.js"]
    # Leaves first, then the style sheets that name them, then the loader that names all.
    for path in (p for p in hashed if not p.endswith(NAMING_SUFFIXES)):
        add_hashed(path, files[path])
    for path in (p for p in hashed if p.endswith(NAMING_SUFFIXES)):
        add_hashed(path, rename_references(files[path], renamed))
    add_hashed("start.js", fill_mark(files["start.js"], FILES_MARK, compact_json(table), "start.js"))
    for path in (p for p in files if is_fixed(p) and p not in ("sw.js", "index.html")):
        content = files[path]
        written[path] = rename_references(content, renamed) if path.endswith(NAMING_SUFFIXES) else content

    # The version covers every file, the page included, whose own hash covers the version
    # only through the files it names: the page is hashed with its version left empty.
    unmarked_page = rename_references(files["index.html"], renamed)
    listing = {path: [len(content), integrity(content)] for path, content in written.items()}
    listing["index.html"] = [len(unmarked_page), integrity(unmarked_page)]
    version = hashlib.sha256(compact_json(listing).encode()).hexdigest()[:16]
    written["index.html"] = mark_page(unmarked_page, version, written)

    listing = {path: [len(content), integrity(content)] for path, content in sorted(written.items())}
    worker = fill_mark(files["sw.js"], VERSION_MARK, json.dumps(version), "sw.js")
    written["sw.js"] = fill_mark(worker, FILES_MARK, compact_json(listing), "sw.js")

    for path, content in list(written.items()):
        if path.endswith(GZIP_SUFFIXES) and len(content) >= GZIP_SMALLEST:
            packed = gzip.compress(content, compresslevel=9, mtime=0)
            if len(packed) < len(content) * GZIP_GAIN:
                written[path + ".gz"] = packed
    return version, written


def write_site(written, destination):
    destination = os.path.abspath(destination)
    staging = f"{destination}.new"
    shutil.rmtree(staging, ignore_errors=True)
    for path, content in written.items():
        full = os.path.join(staging, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as target:
            target.write(content)
        os.chmod(full, 0o644)
    shutil.rmtree(destination, ignore_errors=True)
    os.rename(staging, destination)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: version-site.py <unversioned site> <versioned site>")
    source, destination = sys.argv[1:]
    if not os.path.isdir(source):
        fail(f"{source} is no folder")
    if os.path.abspath(source) == os.path.abspath(destination):
        fail("the versioned site must go to another folder")
    version, written = version_site(source)
    write_site(written, destination)
    print(f"{destination}: version {version}, {len(written)} files")


if __name__ == "__main__":
    main()
