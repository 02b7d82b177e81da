#!/usr/bin/python3
"""Names the game's data package after its contents, so that one source links one loader.

    scripts/web-data-uuid.py <tobimeku.js> <tobimeku.data>

emscripten's file packager writes a random UUID for the package into the loader
(tobimeku.js), where only its preload cache would read it, and the site does not use that
cache: the UUID is replaced with one made from the data's own SHA-256, so that the same
data gives the same loader, and a changed one a new UUID as before.
"""
import hashlib
import pathlib
import re
import sys
import uuid

loader_path, data_path = map(pathlib.Path, sys.argv[1:3])
loader = loader_path.read_text(encoding="utf-8")
named = uuid.UUID(bytes=hashlib.sha256(data_path.read_bytes()).digest()[:16])
loader, count = re.subn(r'"package_uuid":"[0-9a-f-]{36}"', f'"package_uuid":"{named}"', loader)
if count != 1:
    sys.exit(f"{loader_path}: expected one package_uuid, found {count}")
loader_path.write_text(loader, encoding="utf-8")
