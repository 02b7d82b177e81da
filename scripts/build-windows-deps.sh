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
# Needs scripts/install-deps.sh windows first.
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

# The files of a source package that hold its licence: the release must carry them.
licence_files() {  # source-package
  case "$1" in
    libpng1.6) echo LICENSE ;;
    libjpeg-turbo) echo LICENSE.md README.ijg ;;
    # FreeType's own licence (the FTL, of the two it offers) and those of the BDF and PCF
    # drivers, which are built in.
    freetype) echo LICENSE.TXT docs/FTL.TXT src/bdf/README src/pcf/README ;;
    *) echo "no licence files known for $1" >&2; exit 1 ;;
  esac
}

# Unpacks a Debian source package (with Debian's patches) into folder $3, keeps its licence
# files in folder $4 (under the package's name) and prints the source's folder, then the
# version unpacked on a second line: the exact version $2 when the archive still offers
# it, otherwise the newest Debian revision of the same upstream release (a security update
# of the same library).
unpack() {  # source-package wanted-version folder licence-folder
  local package="$1" wanted="$2" version candidates folder files file
  candidates="$( (echo "$wanted"; apt-cache showsrc "$package" | sed -n 's/^Version: //p' |
    grep -F "${wanted%-*}-" | sort -rV) | awk '!seen[$0]++')"
  for version in $candidates; do
    if (cd "$3" && apt-get source -qq "$package=$version" >/dev/null 2>&1); then
      [ "$version" = "$wanted" ] || echo "note: $package $wanted is not offered as source; took $version" >&2
      folder="$(find "$3" -maxdepth 1 -mindepth 1 -type d -name "${package%1.6}*" | head -n 1)"
      files="$(licence_files "$package")"
      for file in $files; do
        install -D -m 644 "$folder/$file" "$4/$package/$file"
      done
      printf '%s\n%s\n' "$folder" "$version"
      return
    fi
  done
  echo "no source of $package ${wanted%-*} could be fetched; run scripts/install-deps.sh windows" >&2
  exit 1
}

# A prefix built before the licences were kept: the same sources once more, for their
# licence files only. The folder appears whole or not at all.
add_missing_licences() {
  local package version
  fetched="$(mktemp -d)"
  trap 'rm -rf "$fetched"' EXIT
  while read -r package version; do
    echo "== licence files of $package $version" >&2
    unpack "$package" "$version" "$fetched" "$fetched/licenses" >/dev/null
  done <"$prefix/SOURCES"
  # Another build may have added them meanwhile.
  mv -T "$fetched/licenses" "$prefix/share/licenses" 2>/dev/null || [ -d "$prefix/share/licenses" ]
}

if [ -f "$prefix/.complete" ]; then
  [ -d "$prefix/share/licenses" ] || add_missing_licences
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

# Unpacks a source package to build, notes its version in SOURCES and keeps its licence
# files; prints its folder.
fetch() {  # source-package installed-version
  local unpacked
  unpacked="$(unpack "$1" "$2" "$work" "$prefix/share/licenses")"
  echo "$1 $(sed -n 2p <<<"$unpacked")" >>"$prefix/SOURCES"
  sed -n 1p <<<"$unpacked"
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
