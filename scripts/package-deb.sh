#!/usr/bin/env bash
# Builds the Debian package of the game, tobimeku_<version>_amd64.deb, in a build folder of
# its own (the game only, with Debian's hardening flags, and a menu entry that starts it by
# name, as /usr/games is on every PATH), checks it with lintian when that is installed
# (scripts/install-deps.sh test installs it), and prints the package's path.
#   scripts/package-deb.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-deb}"
shift || true
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
"$root/scripts/build.sh" "$build" -DBUILD_TESTING=OFF -DTOBIMEKU_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DTOBIMEKU_DESKTOP_EXEC_BY_NAME=ON "$@" >/dev/null
rm -f "$build"/tobimeku_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tobimeku_*_amd64.deb)
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" >&2
fi
echo "$deb"
