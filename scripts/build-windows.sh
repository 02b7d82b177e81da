#!/usr/bin/env bash
# Builds the Windows program with MinGW-w64: the libraries first, once
# (scripts/build-windows-deps.sh keeps them in a cache), then the game, its release zip and
# installer (cmake/windows-release.cmake), and its tests unless -DBUILD_TESTING=OFF
# (scripts/package-windows.sh builds the release so, alone).
#   scripts/build-windows.sh [build-dir] [extra cmake arguments...]
# Needs scripts/install-deps.sh windows.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-windows}"
shift || true
# One date for whatever the build dates (scripts/lib/source-date.sh).
. "$root/scripts/lib/source-date.sh"
deps="$("$root/scripts/build-windows-deps.sh" | tail -n 1)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DTOBIMEKU_WINDOWS_DEPS="$deps" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
