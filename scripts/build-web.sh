#!/usr/bin/env bash
# Builds the browser version with emscripten: the libraries first, once
# (scripts/build-web-deps.sh keeps them in a cache), then the game as a static site in
# <build-dir>/site, and its tests (run under node by ctest) unless -DBUILD_TESTING=OFF.
#   scripts/build-web.sh [build-dir] [extra cmake arguments...]     (default build-web)
# Needs scripts/install-deps.sh web.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-web}"
shift || true
# One date for whatever the build dates (scripts/lib/source-date.sh).
. "$root/scripts/lib/source-date.sh"
# emscripten's tools are node programs that need Debian's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
deps="$("$root/scripts/build-web-deps.sh" | tail -n 1)"
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTOBIMEKU_BENCH=OFF -DCMAKE_PREFIX_PATH="$deps" -DCMAKE_FIND_ROOT_PATH="$deps" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
