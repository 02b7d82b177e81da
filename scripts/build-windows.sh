#!/usr/bin/env bash
# Builds the Windows program (and its tests) with MinGW-w64: the libraries first, once
# (scripts/build-windows-deps.sh keeps them in a cache), then the game.
#   scripts/build-windows.sh [build-dir] [extra cmake arguments...]
# Needs scripts/install-deps.sh windows.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-windows}"
shift || true
deps="$("$root/scripts/build-windows-deps.sh" | tail -n 1)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DTOBIMEKU_WINDOWS_DEPS="$deps" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
