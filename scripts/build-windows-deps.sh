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
# same machine (CI) builds nothing. Needs scripts/install-deps.sh windows first.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${1:-${XDG_CACHE_HOME:-$HOME/.cache}/tobimeku/windows-deps}"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
triple=x86_64-w64-mingw32
# Raise when the way the libraries are built changes, so old caches are not reused.
recipe=1

installed_version() {  # the source package and version a Debian binary package came from
  dpkg-query -W -f='${source:Version}' "$1"
}

png_version="$(installed_version libpng-dev)"
jpeg_version="$(installed_version libjpeg62-turbo-dev)"
freetype_version="$(installed_version libfreetype-dev)"
gtest_version="$(installed_version libgtest-dev)"
compiler_version="$($triple-g++-posix -dumpfullversion)"
key="png-${png_version}_jpeg-${jpeg_version}_freetype-${freetype_version}_gtest-${gtest_version}_gcc-${compiler_version}_r${recipe}"
key="${key//[:~+]/.}"
prefix="$cache/$key"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$(mktemp -d)"
# A prefix without its completion mark is never reused; a failed build leaves none.
trap 'rm -rf "$work"; [ -f "$prefix/.complete" ] || rm -rf "$prefix"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix"

common=(
  -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTOBIMEKU_WINDOWS_DEPS="$prefix"
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF
)

build() {  # name source-dir [cmake options...]
  local name="$1" source="$2"
  shift 2
  echo "== $name" >&2
  cmake -S "$source" -B "$work/build-$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$(nproc)" >>"$work/$name.log" 2>&1 ||
    { tail -n 50 "$work/$name.log" >&2; exit 1; }
  cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1
}

# Unpacks a Debian source package (with Debian's patches) and prints its folder: the
# exact version installed when the archive still offers it, otherwise the newest Debian
# revision of the same upstream release (a security update of the same library).
fetch() {  # source-package installed-version
  local package="$1" wanted="$2" version candidates
  candidates="$( (echo "$wanted"; apt-cache showsrc "$package" | sed -n 's/^Version: //p' |
    grep -F "${wanted%-*}-" | sort -rV) | awk '!seen[$0]++')"
  for version in $candidates; do
    if (cd "$work" && apt-get source -qq "$package=$version" >/dev/null 2>&1); then
      [ "$version" = "$wanted" ] || echo "note: $package $wanted is not offered as source; built $version" >&2
      echo "$package $version" >>"$prefix/SOURCES"
      find "$work" -maxdepth 1 -mindepth 1 -type d -name "${package%1.6}*" | head -n 1
      return
    fi
  done
  echo "no source of $package ${wanted%-*} could be fetched; run scripts/install-deps.sh windows" >&2
  exit 1
}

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

touch "$prefix/.complete"
echo "$prefix"
