#!/usr/bin/env bash
# Builds the libraries the browser build links (zlib, libpng, libjpeg-turbo, FreeType) and
# GoogleTest for its tests, statically, for WebAssembly with Debian's emscripten, from
# Debian's own source packages at the versions the Linux build links. (emscripten would
# otherwise download its own copies of these libraries, its "ports".)
#
#   scripts/build-web-deps.sh [cache-dir]
#
# Prints the install prefix on its last line. The prefix is named after the versions and
# emscripten's, and an existing complete prefix is reused, so a fresh clone on the same
# machine (CI) builds nothing. Beside the libraries it keeps SOURCES (each source package
# and version built) and share/licenses/<source package>/, the licence files of those very
# sources, which the site's notices quote. What it shares with
# scripts/build-windows-deps.sh is in scripts/lib/debian-sources.sh.
#
# A CMake project configured for emscripten (emcmake cmake, or emscripten's toolchain file)
# finds every library, GoogleTest's config included, with
#   -DCMAKE_FIND_ROOT_PATH=<prefix>
# since emscripten's toolchain searches only below its find roots (CMAKE_PREFIX_PATH alone
# is not searched; given too, it does no harm). The static FreeType reads compressed fonts
# through zlib, which FindFreetype does not say: link ZLIB::ZLIB beside it.
# Needs scripts/install-deps.sh web first.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${1:-${XDG_CACHE_HOME:-$HOME/.cache}/tobimeku/web-deps}"
# Raise when the way the libraries are built changes, so old caches are not reused.
recipe=1

. "$root/scripts/lib/debian-sources.sh"
install_mode=web

# emscripten's own tools run on node and need Debian's node modules; what it builds runs
# on node too (zlib's configure runs its probes), where node's built-in fetch must be off,
# since this emscripten's runtime takes it for a browser's and fails to load its wasm.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
export NODE_OPTIONS="--no-experimental-fetch${NODE_OPTIONS:+ $NODE_OPTIONS}"

zlib_version="$(installed_version zlib1g-dev)"
png_version="$(installed_version libpng-dev)"
jpeg_version="$(installed_version libjpeg62-turbo-dev)"
freetype_version="$(installed_version libfreetype-dev)"
gtest_version="$(installed_version libgtest-dev)"
emscripten_version="$(emcc -dumpversion)"
prefix="$(cache_prefix "$cache" "zlib-${zlib_version}_png-${png_version}_jpeg-${jpeg_version}_freetype-${freetype_version}_gtest-${gtest_version}_emcc-${emscripten_version}_r${recipe}")"

reuse_complete_prefix
begin_prefix

cmake_options=(
  -G Ninja -DCMAKE_TOOLCHAIN_FILE="$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake"
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF
  # The libraries already built here are found below the prefix, never in the build
  # machine's folders nor in emscripten's own.
  -DCMAKE_FIND_ROOT_PATH="$prefix"
)
# The zlib of this prefix, named outright for the libraries that link it.
with_our_zlib=(
  -DZLIB_ROOT="$prefix" -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
)

# zlib with its own configure and Makefile, as Debian builds it: its CMake build wants
# Windows resource files that Debian's source leaves out, and gives its static and its
# shared library the same name, which emscripten makes both static.
zlib_source="$(fetch zlib "$zlib_version")"
echo "== zlib" >&2
(cd "$zlib_source" && emconfigure ./configure --static --prefix="$prefix" &&
  emmake make -j "$(nproc)" libz.a && emmake make install) >"$work/zlib.log" 2>&1 ||
  { tail -n 50 "$work/zlib.log" >&2; exit 1; }

png_source="$(fetch libpng1.6 "$png_version")"
build libpng "$png_source" "${with_our_zlib[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
  -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON

jpeg_source="$(fetch libjpeg-turbo "$jpeg_version")"
# Without SIMD: its paths are written for real processors' instruction sets, and the game
# decodes its few pictures once, at start-up.
build libjpeg-turbo "$jpeg_source" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
  -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
# Its programs, which it always builds, are installed as JavaScript without the
# WebAssembly they load: of no use, so not kept.
rm -f "$prefix"/bin/*.js

freetype_source="$(fetch freetype "$freetype_version")"
build freetype "$freetype_source" "${with_our_zlib[@]}" -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON

# Without threads: the tests' programs have none, and GoogleTest's headers, which see no
# threads for emscripten, must describe the same library as the one built here.
build googletest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON \
  -Dgtest_disable_pthreads=ON

finish_prefix
