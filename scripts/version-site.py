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

Every script (the page's own, the offline cache and the game's runtime tobimeku.js) is
minified once its content is final (scripts/minify/minify.mjs, terser), so that its hash
and its name are those of what browsers get. Beside each lies its source map, under a
hashed name of its own (start.js.<hash>.map), which the script names: developer tools read
it, the page and the offline cache never ask for it.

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
import subprocess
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
GZIP_SUFFIXES = (".html", ".js", ".css", ".svg", ".wasm", ".data", ".ttf", ".json", ".webmanifest",
                 ".txt", ".map")
GZIP_SMALLEST = 1024
GZIP_GAIN = 0.9
# The minifier, and the scripts it minifies.
MINIFIER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "minify", "minify.mjs")
SCRIPT_SUFFIX = ".js"
MAP_SUFFIX = ".map"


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


def minify(scripts):
    """{path: content} of scripts -> {path: (minified content, its source map)}."""
    request = [{"name": os.path.basename(path), "code": content.decode("utf-8")}
               for path, content in scripts.items()]
    try:
        run = subprocess.run(["node", MINIFIER], input=json.dumps(request).encode("utf-8"),
                             capture_output=True, check=False)
    except OSError as error:
        fail(f"cannot run node for the minifier: {error}")
    if run.returncode != 0:
        said = run.stderr.decode("utf-8", "replace").strip()
        if "ERR_MODULE_NOT_FOUND" in said:
            said = "terser is not installed: run scripts/install-deps.sh web"
        fail(f"minifying {', '.join(scripts)}: {said}")
    answers = json.loads(run.stdout)
    return {path: (answer["code"].encode("utf-8"), answer["map"].encode("utf-8"))
            for path, answer in zip(scripts, answers)}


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


def split_worker(content):
    """sw.js -> (its code with the lines of the version step's tables left empty, so that
    its lines keep their numbers; those lines, which must follow its "use strict")."""
    text = content.decode("utf-8")
    table = re.compile(r"^const \w+ = /\* version step: \w+ \*/ null;\n", re.M)
    tables = table.findall(text)
    if len(tables) != 2 or not re.match(r"(//[^\n]*\n)*'use strict';\n", text):
        fail("sw.js must start with 'use strict' and hold its two tables, each on a line of its own")
    return table.sub("\n", text).encode("utf-8"), "".join(tables).encode("utf-8")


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

    def minified(scripts, lines_before=0):
        """{path: content} of final scripts -> {path: minified content naming its map}, the
        map counting lines_before lines that the caller puts before the minified code."""
        result = {}
        for path, (code, source_map) in minify(scripts).items():
            if lines_before:
                source_map = json.loads(source_map)
                source_map["mappings"] = ";" * lines_before + source_map["mappings"]
                source_map = json.dumps(source_map, ensure_ascii=False).encode("utf-8")
            map_path = hashed_name(path + MAP_SUFFIX, source_map)
            written[map_path] = source_map
            result[path] = code + f"\n//# sourceMappingURL={os.path.basename(map_path)}\n".encode()
        return result

    hashed = [p for p in files if not is_fixed(p) and p != "start.js"]
    # Leaves first, then the style sheets that name them, then the loader that names all.
    leaves = {p: files[p] for p in hashed if not p.endswith(NAMING_SUFFIXES)}
    leaves.update(minified({p: c for p, c in leaves.items() if p.endswith(SCRIPT_SUFFIX)}))
    for path, content in leaves.items():
        add_hashed(path, content)
    for path in (p for p in hashed if p.endswith(NAMING_SUFFIXES)):
        add_hashed(path, rename_references(files[path], renamed))
    loader = fill_mark(files["start.js"], FILES_MARK, compact_json(table), "start.js")
    add_hashed("start.js", minified({"start.js": loader})["start.js"])
    for path in (p for p in files if is_fixed(p) and p not in ("sw.js", "index.html")):
        content = files[path]
        written[path] = rename_references(content, renamed) if path.endswith(NAMING_SUFFIXES) else content

    # The version covers every file, the page included, whose own hash covers the version
    # only through the files it names: the page is hashed with its version left empty. The
    # source maps follow their scripts, and the offline cache leaves them to the server.
    def listing_of(files):
        return {path: [len(content), integrity(content)] for path, content in sorted(files.items())
                if not path.endswith(MAP_SUFFIX)}

    unmarked_page = rename_references(files["index.html"], renamed)
    listing = listing_of(written)
    listing["index.html"] = [len(unmarked_page), integrity(unmarked_page)]
    version = hashlib.sha256(compact_json(listing).encode()).hexdigest()[:16]
    written["index.html"] = mark_page(unmarked_page, version, written)

    # The worker's two tables stay lines of their own at its top, where the tests and the
    # packaging read them; the code after them is minified.
    worker_code, worker_tables = split_worker(files["sw.js"])
    worker_tables = fill_mark(worker_tables, VERSION_MARK, json.dumps(version), "sw.js")
    worker_tables = fill_mark(worker_tables, FILES_MARK, compact_json(listing_of(written)), "sw.js")
    head = b"'use strict';\n" + worker_tables
    written["sw.js"] = head + minified({"sw.js": worker_code}, head.count(b"\n"))["sw.js"]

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
