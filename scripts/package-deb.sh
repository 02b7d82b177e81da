#!/usr/bin/env bash
# Builds the Debian package of the game, tobimeku_<version>_amd64.deb, from the source
# package in debian/, as a distribution builds it: a copy of the source tree in the build
# folder (scripts/lib/source-tree.sh), built there with dpkg-buildpackage -us -uc: the
# source package (tobimeku_<version>.dsc and .tar.xz) and the binary ones, after
# debian/rules' tests. Dated from the commit (scripts/lib/source-date.sh). Checks them with
# lintian (--pedantic: an error or a warning fails) and prints the package's path.
#   scripts/package-deb.sh [build-dir]      (default build-deb; DEB_BUILD_OPTIONS=nocheck
#                                            skips the tests)
# Needs scripts/install-deps.sh test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-deb}")"
. "$root/scripts/lib/source-date.sh"
. "$root/scripts/lib/source-tree.sh"
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -SVersion)
source="$build/tobimeku-$version"

rm -rf "$build"/tobimeku_* "$build"/tobimeku-dbgsym_*
copy_source_tree "$source"

(cd "$source" && dpkg-buildpackage -us -uc -j"$(nproc)") >"$build/build.log" 2>&1 ||
  { tail -n 40 "$build/build.log" >&2; echo "package build failed: $build/build.log" >&2; exit 1; }
deb="$build/tobimeku_${version}_amd64.deb"
lintian --pedantic --fail-on error,warning "$build/tobimeku_${version}_amd64.changes" >&2
echo "$deb"
