#!/usr/bin/env bash
# Packs a folder into a zip that the same files always pack byte for byte: the entries in
# name order, each dated SOURCE_DATE_EPOCH (scripts/lib/source-date.sh), with fixed modes
# and no extra fields (zip -X: no owner, no second time stamp).
#   scripts/pack-zip.sh <zip> <folder>      (the entries are named from the folder's name)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/lib/source-date.sh"
zip="$(realpath -m "$1")"
folder="$2"
cd "$(dirname "$folder")"
top="$(basename "$folder")"
chmod -R u=rwX,go=rX "$top"
find "$top" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
rm -f "$zip"
# A zip keeps local time: the date is written as UTC, whatever the build machine's zone.
find "$top" | LC_ALL=C sort | TZ=UTC zip -qX -@ "$zip"
