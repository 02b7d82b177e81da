#!/usr/bin/env bash
# Builds the libraries the Windows program links (libpng, libjpeg-turbo, FreeType) and
# GoogleTest for its tests, statically, for x86_64-w64-mingw32, from Debian's own source
# packages at the versions the Linux build links. zlib comes ready-made from Debian's
# MinGW package.
#
#   scripts/build-windows-deps.sh [cache-dir]
#
# Prints the install prefix on its last line. The prefix is named after the versions and
# the cross compiler, and an existing complete prefix is reused, so a fresh clone on the
# same machine (CI) builds nothing. Beside the libraries it keeps SOURCES (each source
# package and version built) and share/licenses/<source package>/, the licence files of
# those very sources, which the release's notices quote (scripts/third-party-notices.sh).
# What it shares with scripts/build-web-deps.sh is in scripts/lib/debian-sources.sh.
# Needs scripts/install-deps.sh windows first.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${1:-${XDG_CACHE_HOME:-$HOME/.cache}/tobimeku/windows-deps}"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
triple=x86_64-w64-mingw32
# Raise when the way the libraries are built changes, so old caches are not reused.
recipe=1

. "$root/scripts/lib/debian-sources.sh"
install_mode=windows

png_version="$(installed_version libpng-dev)"
jpeg_version="$(installed_version libjpeg62-turbo-dev)"
freetype_version="$(installed_version libfreetype-dev)"
gtest_version="$(installed_version libgtest-dev)"
compiler_version="$($triple-g++-posix -dumpfullversion)"
prefix="$(cache_prefix "$cache" "png-${png_version}_jpeg-${jpeg_version}_freetype-${freetype_version}_gtest-${gtest_version}_gcc-${compiler_version}_r${recipe}")"

reuse_complete_prefix
begin_prefix

cmake_options=(
  -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTOBIMEKU_WINDOWS_DEPS="$prefix"
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF
)

png_source="$(fetch libpng1.6 "$png_version")"
build libpng "$png_source" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON

jpeg_source="$(fetch libjpeg-turbo "$jpeg_version")"
# Without the SIMD paths, which need an assembler the game does not otherwise need: the
# game decodes its few pictures once, at start-up.
build libjpeg-turbo "$jpeg_source" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
  -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF

freetype_source="$(fetch freetype "$freetype_version")"
build freetype "$freetype_source" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON

build googletest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON

finish_prefix
