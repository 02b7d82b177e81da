#!/usr/bin/env bash
# Builds the browser version for release, and only the game (no tests), in a build folder
# of its own:
#   <build-dir>/site/              the site itself, versioned (scripts/version-site.py), as a
#                                  static web host serves it: the page, its loader, the game
#                                  (tobimeku.<hash>.js, .wasm, .data), the offline cache
#                                  (sw.js), the manifest and icons, LICENSE.txt,
#                                  LICENSE-ART.txt, the font's slices and licence in fonts/, and
#                                  THIRD-PARTY-NOTICES.txt (the libraries linked in, at the
#                                  versions built); beside each file that compresses well its
#                                  gzip (.gz)
#   <build-dir>/tobimeku-web.zip   a folder tobimeku-web/ with that site in site/ and the
#                                  nginx configuration in nginx/ (platform/web/nginx)
# Refuses a site whose files and the offline cache's list (sw.js) disagree. Prints the
# zip's path, then the site's.
#   scripts/package-web.sh [build-dir]      (default build-web)
# Needs scripts/install-deps.sh web.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-web}")"
site="$build/site"
zip="$build/tobimeku-web.zip"

# The site is laid out afresh: the build copies the page's files into it but never takes
# one out, so a file the source has dropped would otherwise ride along in the release.
rm -rf "$build/unversioned-site"
# Standard output carries only the two paths.
"$root/scripts/build-web.sh" "$build" -DBUILD_TESTING=OFF >&2
# The same prefix the build used: the script reuses its complete prefix and prints it.
deps="$("$root/scripts/build-web-deps.sh" | tail -n 1)"
# The notices join the site before it is versioned, so that the offline cache keeps them.
"$root/scripts/third-party-notices.sh" --web "$deps" >"$build/unversioned-site/THIRD-PARTY-NOTICES.txt"
python3 "$root/scripts/version-site.py" "$build/unversioned-site" "$site" >&2

# The offline cache's list (sw.js) and the site must agree: a file served but not listed
# would be missing to a player offline, and a file listed but not served would make
# installing the cache fail. The compressed copies and the scripts' source maps are the
# host's, not the cache's: each copy has its file, each map a script that names it.
listed="$(sed -n 's/^const FILES = \(.*\);$/\1/p' "$site/sw.js" |
  python3 -c 'import json, sys; print("\n".join(sorted(json.load(sys.stdin))))' | LC_ALL=C sort)"
served="$(cd "$site" && find . -type f ! -name sw.js ! -name '*.gz' ! -name '*.map' -printf '%P\n' |
  LC_ALL=C sort)"
unlisted="$(LC_ALL=C comm -23 <(echo "$served") <(echo "$listed"))"
unserved="$(LC_ALL=C comm -13 <(echo "$served") <(echo "$listed"))"
[ -z "$unlisted" ] ||
  { echo "sw.js does not list these files of the site: ${unlisted//$'\n'/ }" >&2; exit 1; }
[ -z "$unserved" ] ||
  { echo "sw.js lists files the site lacks: ${unserved//$'\n'/ }" >&2; exit 1; }
orphans="$(cd "$site" && find . -type f -name '*.gz' -printf '%P\n' |
  while read -r packed; do [ -f "${packed%.gz}" ] || echo "$packed"; done)"
[ -z "$orphans" ] || { echo "compressed copies without their file: ${orphans//$'\n'/ }" >&2; exit 1; }
unnamed="$(cd "$site" && find . -type f -name '*.map' -printf '%P\n' |
  while read -r map; do grep -qsF "//# sourceMappingURL=${map##*/}" "$(dirname "$map")"/*.js || echo "$map"; done)"
[ -z "$unnamed" ] || { echo "source maps no script names: ${unnamed//$'\n'/ }" >&2; exit 1; }

# The zip with one date and fixed modes for every entry, in name order, so that the same
# site packs the same zip.
rm -f "$zip"
python3 - "$zip" tobimeku-web "site=$site" "nginx=$root/platform/web/nginx" <<'PYTHON'
import os
import sys
import zipfile

archive, top = sys.argv[1:3]
entries = [(top + "/", None)]
for folder in sys.argv[3:]:
    name, source = folder.split("=", 1)
    for directory, subdirectories, files in os.walk(source):
        relative = os.path.relpath(directory, source)
        prefix = f"{top}/{name}" if relative == "." else f"{top}/{name}/{relative}"
        entries.append((prefix + "/", None))
        entries += [(f"{prefix}/{file}", os.path.join(directory, file)) for file in files]
with zipfile.ZipFile(archive, "w") as zip_file:
    for name, path in sorted(entries):
        entry = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
        entry.create_system = 3  # Unix, for the modes below
        if path is None:
            entry.external_attr = (0o40755 << 16) | 0x10
            zip_file.writestr(entry, b"")
        else:
            entry.external_attr = 0o100644 << 16
            # The compressed copies stay as they are.
            entry.compress_type = zipfile.ZIP_STORED if name.endswith(".gz") else zipfile.ZIP_DEFLATED
            with open(path, "rb") as source:
                zip_file.writestr(entry, source.read())
PYTHON

echo "$zip"
echo "$site"
