#!/usr/bin/env bash
# Builds the browser version for release, and only the game (no tests), in a build folder
# of its own:
#   <build-dir>/site/              the site itself, as a static web host serves it: the
#                                  page, the game (tobimeku.js, .wasm, .data), the offline
#                                  cache (sw.js), the icons, LICENSE.txt, LICENSE-ART.txt,
#                                  the font's licence in fonts/, and THIRD-PARTY-NOTICES.txt
#                                  (the libraries linked in, at the versions built)
#   <build-dir>/tobimeku-web.zip   the same site in a folder tobimeku-web/, to put on a host
# Refuses a site whose files and the offline cache's lists (sw.js) disagree. Prints the
# zip's path, then the site's.
#   scripts/package-web.sh [build-dir]      (default build-web)
# Needs scripts/install-deps.sh web.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-web}")"
site="$build/site"
zip="$build/tobimeku-web.zip"

# Standard output carries only the two paths.
"$root/scripts/build-web.sh" "$build" -DBUILD_TESTING=OFF >&2
# The same prefix the build used: the script reuses its complete prefix and prints it.
deps="$("$root/scripts/build-web-deps.sh" | tail -n 1)"
"$root/scripts/third-party-notices.sh" --web "$deps" >"$site/THIRD-PARTY-NOTICES.txt"

# The offline cache's lists (sw.js) and the site must agree: a file served but not listed
# would be missing to a player offline, and a game file listed but not served would make
# installing the cache fail. (A listed text the site lacks is only left out of the cache.)
list() {  # GAME or TEXT
  sed -n "/^const $1_FILES = \[/,/^\];/s/^  '\([^']*\)',\$/\1/p" "$site/sw.js" | grep -vx '\./' |
    LC_ALL=C sort
}
served="$(cd "$site" && find . -type f ! -name sw.js -printf '%P\n' | LC_ALL=C sort)"
unlisted="$(LC_ALL=C comm -23 <(echo "$served") <({ list GAME; list TEXT; } | LC_ALL=C sort))"
unserved="$(LC_ALL=C comm -13 <(echo "$served") <(list GAME))"
[ -z "$unlisted" ] ||
  { echo "sw.js does not list these files of the site: ${unlisted//$'\n'/ }" >&2; exit 1; }
[ -z "$unserved" ] ||
  { echo "sw.js lists game files the site lacks: ${unserved//$'\n'/ }" >&2; exit 1; }

# The zip with one date and fixed modes for every entry, in name order, so that the same
# site packs the same zip.
rm -f "$zip"
python3 - "$site" "$zip" tobimeku-web <<'PYTHON'
import os
import sys
import zipfile

site, archive, folder = sys.argv[1:]
entries = []
for directory, subdirectories, files in os.walk(site):
    relative = os.path.relpath(directory, site)
    prefix = folder if relative == "." else f"{folder}/{relative}"
    entries.append((prefix + "/", None))
    entries += [(f"{prefix}/{name}", os.path.join(directory, name)) for name in files]
with zipfile.ZipFile(archive, "w") as zip_file:
    for name, path in sorted(entries):
        entry = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
        entry.create_system = 3  # Unix, for the modes below
        if path is None:
            entry.external_attr = (0o40755 << 16) | 0x10
            zip_file.writestr(entry, b"")
        else:
            entry.external_attr = 0o100644 << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as source:
                zip_file.writestr(entry, source.read())
PYTHON

echo "$zip"
echo "$site"
