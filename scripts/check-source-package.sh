#!/usr/bin/env bash
# Builds the Debian package as a fresh Debian system would, to show that debian/control
# names everything the build needs: a minimal system of the machine's own release, made
# with debootstrap from the machine's own apt sources in a folder of its own, gets only
# what `apt-get build-dep` installs for the source tree (debian/control), then runs
# `dpkg-buildpackage -us -uc -b`, tests included. Runs as root (debootstrap, chroot); takes
# some minutes and about a gigabyte, removed afterwards. Prints the package's path in the
# folder, which stays while --keep is given.
#   scripts/check-source-package.sh [--keep] [folder]      (default build-fresh-debian)
# Needs scripts/install-deps.sh test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
keep=0
if [ "${1:-}" = --keep ]; then keep=1; shift; fi
folder="$(realpath -m "${1:-$root/build-fresh-debian}")"
. "$root/scripts/lib/source-date.sh"
. "$root/scripts/lib/source-tree.sh"

suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
# The first archive the machine installs from, in either form of apt's source lists.
mirror=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '/^URIs:/ { print $2; exit }')
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" { print ($2 ~ /^\[/ ? $3 : $2); exit }' /etc/apt/sources.list)
system="$folder/system"

unmount() { umount "$system/proc" 2>/dev/null || true; }
finish() {
  unmount
  [ "$keep" -eq 1 ] || rm -rf "$folder"
}
trap finish EXIT
rm -rf "$folder"
mkdir -p "$folder"
debootstrap --variant=minbase "$suite" "$system" "$mirror" >"$folder/debootstrap.log" 2>&1 ||
  { tail -n 20 "$folder/debootstrap.log" >&2; exit 1; }
mount -t proc proc "$system/proc"
copy_source_tree "$system/build/tobimeku"
in_system() { chroot "$system" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH" DEBIAN_FRONTEND=noninteractive "$@"; }
in_system apt-get update -qq
in_system apt-get build-dep -y -qq --no-install-recommends /build/tobimeku >"$folder/build-dep.log" 2>&1 ||
  { tail -n 20 "$folder/build-dep.log" >&2; exit 1; }
in_system sh -c "cd /build/tobimeku && dpkg-buildpackage -us -uc -b -j$(nproc)" >"$folder/build.log" 2>&1 ||
  { tail -n 40 "$folder/build.log" >&2; echo "the build failed on a fresh system" >&2; exit 1; }
ls "$system"/build/tobimeku_*_amd64.deb
