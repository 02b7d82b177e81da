#!/usr/bin/env bash
# Checks that the releases are reproducible: built twice from one source, in two folders,
# at two times, they are the same byte for byte:
#   deb      tobimeku_<version>_amd64.deb and its -dbgsym (scripts/package-deb.sh)
#   windows  tobimeku-windows-x64.zip, tobimeku-setup-x64.exe and the tobimeku.exe they
#            hold (scripts/package-windows.sh)
#   web      tobimeku-web.zip (scripts/package-web.sh)
# Each build is made from a copy of the source tree (scripts/lib/source-tree.sh) in a
# temporary folder of its own; the second one also under another time zone and umask, and
# the Debian package without its tests (DEB_BUILD_OPTIONS=nocheck), which must not change
# it. Both carry the commit's date (scripts/lib/source-date.sh). A release that differs is
# explained by diffoscope and fails the check. Prints what each second build took.
#   scripts/check-reproducible.sh [--first KIND=FOLDER]... [KIND...]    (default: all three)
# --first takes the first build of a kind from FOLDER, where that package script built it
# (CI passes its own builds), so that only the second is built here.
# Needs scripts/install-deps.sh windows and web for those kinds.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/lib/source-date.sh"
. "$root/scripts/lib/source-tree.sh"
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -SVersion)

declare -A first=()
kinds=()
while [ $# -gt 0 ]; do
  case "$1" in
    --first)
      first["${2%%=*}"]="$(realpath -m "${2#*=}")"
      shift 2
      ;;
    deb | windows | web)
      kinds+=("$1")
      shift
      ;;
    *)
      echo "usage: $0 [--first KIND=FOLDER]... [deb|windows|web]..." >&2
      exit 2
      ;;
  esac
done
[ "${#kinds[@]}" -gt 0 ] || kinds=(deb windows web)

work=$(mktemp -d "${TMPDIR:-/tmp}/tobimeku-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

package_script() {  # kind
  case "$1" in
    deb) echo package-deb.sh ;;
    windows) echo package-windows.sh ;;
    web) echo package-web.sh ;;
  esac
}
releases() {  # kind: the files that must agree, relative to the build folder
  case "$1" in
    deb) echo "tobimeku_${version}_amd64.deb tobimeku-dbgsym_${version}_amd64.deb" ;;
    windows) echo "tobimeku-windows-x64.zip tobimeku-setup-x64.exe release/tobimeku/tobimeku.exe" ;;
    web) echo "tobimeku-web.zip" ;;
  esac
}

# Builds kind from a fresh copy of the tree in folder; prints the build folder.
build_copy() {  # kind folder [environment...]
  local kind="$1" folder="$2"
  shift 2
  copy_source_tree "$folder/tobimeku"
  # The node packages the site's build runs (its minifier) are installed beside the tree,
  # as Debian's packages are outside it, not tracked: the copy of the site uses this tree's.
  # (Only the site's: a source package must hold no link out of its tree.)
  if [ "$kind" = web ] && [ -d "$root/scripts/minify/node_modules" ]; then
    ln -s "$root/scripts/minify/node_modules" "$folder/tobimeku/scripts/minify/node_modules"
  fi
  env "$@" bash "$folder/tobimeku/scripts/$(package_script "$kind")" "$folder/build" \
    >"$folder/build.log" 2>&1 ||
    { tail -n 30 "$folder/build.log" >&2; echo "$kind: the build in $folder failed" >&2; return 1; }
  echo "$folder/build"
}

failures=0
for kind in "${kinds[@]}"; do
  if [ -n "${first[$kind]:-}" ]; then
    one="${first[$kind]}"
  else
    one=$(build_copy "$kind" "$work/$kind-first")
  fi
  # The second build: another folder, another time, another zone and umask.
  started=$(date +%s)
  two=$(build_copy "$kind" "$work/$kind-second/elsewhere" TZ=Pacific/Kiritimati \
    DEB_BUILD_OPTIONS=nocheck bash -c 'umask 0002 && exec "$@"' umask)
  echo "$kind: the second build took $(($(date +%s) - started)) s" >&2
  for release in $(releases "$kind"); do
    if cmp -s "$one/$release" "$two/$release"; then
      echo "$kind: $release is reproducible"
      continue
    fi
    failures=$((failures + 1))
    echo "$kind: $release differs between $one and $two" >&2
    if command -v diffoscope >/dev/null; then
      diffoscope --text - --max-text-report-size 200000 "$one/$release" "$two/$release" >&2 || true
    fi
  done
  rm -rf "$work/$kind-first" "$work/$kind-second"
done
[ "$failures" -eq 0 ]
