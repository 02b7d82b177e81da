#!/usr/bin/env bash
# Writes the third-party notices of a release to standard output (UTF-8): every library
# linked into the program, with the version built into it, the credit lines its licence
# asks a binary's documentation to carry, and the licence's own text. All of it comes
# from what was linked: the source packages and versions the deps script built (its
# SOURCES) with the licence files of those very sources (its share/licenses/), and for
# what Debian ships ready-made (zlib and the MinGW-w64 runtime for Windows, emscripten's
# runtime for the browser) the installed package's version and its licence files.
#
#   scripts/third-party-notices.sh <prefix printed by scripts/build-windows-deps.sh>
#                                  the Windows program, tobimeku.exe
#   scripts/third-party-notices.sh --web <prefix printed by scripts/build-web-deps.sh>
#                                  the browser version, tobimeku.js and tobimeku.wasm
set -euo pipefail
target=windows
if [ "${1:-}" = --web ]; then
  target=web
  shift
fi
[ $# -eq 1 ] || { echo "usage: $0 [--web] <deps prefix>" >&2; exit 2; }
deps="$1"
licences="$deps/share/licenses"
[ -f "$deps/SOURCES" ] && [ -d "$licences" ] ||
  { echo "$deps holds no SOURCES or share/licenses: run scripts/build-$target-deps.sh" >&2; exit 1; }

# A Debian version's upstream release: 1:2.1.5-2 -> 2.1.5, 2.12.1+dfsg-5+deb12u4 -> 2.12.1,
# 3.1.6~dfsg-5 -> 3.1.6, 1:1.2.13.dfsg-1 -> 1.2.13.
upstream() {
  local version="${1#*:}"
  version="${version%-*}"
  version="${version%%[+~]*}"
  echo "${version%.dfsg}"
}
built_version() {  # source package -> the Debian version built
  local version
  version="$(awk -v package="$1" '$1 == package { print $2 }' "$deps/SOURCES")"
  [ -n "$version" ] || { echo "$deps/SOURCES names no $1" >&2; exit 1; }
  echo "$version"
}
package_version() {  # installed Debian package -> its version
  dpkg-query -W -f='${Version}' "$1"
}

png="$(built_version libpng1.6)"
jpeg="$(built_version libjpeg-turbo)"
freetype="$(built_version freetype)"
# The FTL's credit names the year of the FreeType release used: its headers' last
# copyright year.
freetype_year="$(sed -n 's/.*Copyright (C) [0-9]*-\([0-9]*\) by.*/\1/p' \
  "$deps/include/freetype2/freetype/freetype.h" | head -n 1)"
[ -n "$freetype_year" ] || { echo "no copyright year in FreeType's headers" >&2; exit 1; }

# Narrow enough for the installer's licence page to show a rule on one line.
rule() { printf '%s\n' "============================================================"; }
# A library's heading, then each of its licence files under its own name.
section() {  # title source-line
  echo
  rule
  echo "$1"
  echo "$2"
  rule
}
quote() {  # file [name]
  echo
  echo "--- ${2:-$(basename "$1")} ---"
  echo
  cat "$1"
}
quote_source() {  # source package: its kept licence files, in their folders' order
  local file
  while read -r file; do
    quote "$licences/$1/$file" "$file"
  done < <(cd "$licences/$1" && find . -type f -printf '%P\n' | LC_ALL=C sort)
}
# Of a Debian copyright file, the paragraphs about the files that end up in the program
# (those whose Files: list matches the regular expression keep, unless it matches drop),
# followed by the licence texts those paragraphs name without spelling out.
copyright_parts() {  # copyright-file keep [drop]
  keep="$2" drop="${3:-}" awk 'BEGIN { RS = ""; ORS = "\n\n" }
  /^Files:/ {
    if ($0 ~ ENVIRON["keep"] && (ENVIRON["drop"] == "" || $0 !~ ENVIRON["drop"])) {
      print
      if (match($0, /\nLicense: [^\n]*/)) {
        name = substr($0, RSTART + 10, RLENGTH - 10)
        # A license given only by name is spelled out in a paragraph of its own.
        if (substr($0, RSTART + RLENGTH, 2) != "\n ") {
          count = split(name, parts, / and | or /)
          for (i = 1; i <= count; i++)
            if (!(parts[i] in named)) { named[parts[i]] = 1; order[++names] = parts[i] }
        }
      }
    }
    next
  }
  /^License:/ { split($0, lines, "\n"); texts[substr(lines[1], 10)] = $0 }
  END { for (i = 1; i <= names; i++) if (order[i] in texts) print texts[order[i]] }' "$1"
}

# Two lines a library, narrow enough for the installer's licence page.
library() { printf '  %s\n      %s\n' "$1" "$2"; }
credits() {
  cat <<EOF

Credits their licences ask for:

  Portions of this software are copyright © $freetype_year The FreeType
  Project (www.freetype.org).  All rights reserved.

  This software is based in part on the work of the Independent
  JPEG Group.
EOF
}
# The three libraries both programs build from Debian's sources, zlib's section between
# libpng's and libjpeg-turbo's.
quote_png() {
  section "libpng $(upstream "$png")" "Debian source package libpng1.6, version $png"
  quote_source libpng1.6
}
quote_jpeg_freetype() {
  section "libjpeg-turbo $(upstream "$jpeg")" "Debian source package libjpeg-turbo, version $jpeg"
  quote_source libjpeg-turbo

  section "FreeType $(upstream "$freetype")" \
    "Debian source package freetype, version $freetype; used under the FreeType License (FTL)"
  quote_source freetype
}

windows_notices() {
  local zlib mingw gcc
  zlib="$(package_version libz-mingw-w64-dev)"
  mingw="$(package_version mingw-w64-x86-64-dev)"
  gcc="$(package_version gcc-mingw-w64-x86-64-posix-runtime)"
  cat <<EOF
トビメク: third-party notices (使用しているライブラリのライセンス)

tobimeku.exe has these libraries linked into it. Each is named
below with the version built into this copy, and followed by
the text of its licence.

EOF
  library "libpng $(upstream "$png") (PNG images)" "Debian source package libpng1.6 $png"
  library "zlib $(upstream "$zlib") (compression)" "Debian package libz-mingw-w64-dev $zlib"
  library "libjpeg-turbo $(upstream "$jpeg") (JPEG images)" "Debian source package libjpeg-turbo $jpeg"
  library "FreeType $(upstream "$freetype") (fonts)" "Debian source package freetype $freetype"
  library "MinGW-w64 runtime $(upstream "$mingw") (C runtime, threads)" \
    "Debian package mingw-w64-x86-64-dev $mingw"
  credits
  cat <<EOF

The C++ runtime of GCC $(upstream "$gcc") (libstdc++, libgcc) is linked in as
well. It is under the GNU General Public License version 3 with
the GCC Runtime Library Exception, which sets no conditions on
a program compiled with GCC.
EOF

  quote_png

  section "zlib $(upstream "$zlib")" "Debian package libz-mingw-w64-dev, version $zlib"
  quote /usr/share/doc/libz-mingw-w64-dev/copyright

  quote_jpeg_freetype

  # Of the MinGW-w64 copyright file, the parts that end up in a program: the project's
  # general licence, the C runtime (mingw-w64-crt), winpthreads but its tests, and the
  # licence texts those parts name without spelling out.
  section "MinGW-w64 runtime $(upstream "$mingw")" "Debian package mingw-w64-x86-64-dev, version $mingw"
  echo
  echo "--- copyright (the C runtime and winpthreads) ---"
  echo
  copyright_parts /usr/share/doc/mingw-w64-x86-64-dev/copyright \
    $'^Files: [*]\n|(^|[ \n])mingw-w64-crt/|winpthreads/' 'tests_pthread'
}

web_notices() {
  local zlib emscripten font system="/usr/share/emscripten/system/lib"
  zlib="$(built_version zlib)"
  emscripten="$(package_version emscripten)"
  font="$(package_version fonts-ipafont-gothic)"
  cat <<EOF
トビメク: third-party notices (使用しているライブラリのライセンス)

The browser version of the game (tobimeku.js and tobimeku.wasm)
has these libraries linked into it. Each is named below with the
version built into this copy, and followed by the text of its
licence.

EOF
  library "libpng $(upstream "$png") (PNG images)" "Debian source package libpng1.6 $png"
  library "zlib $(upstream "$zlib") (compression)" "Debian source package zlib $zlib"
  library "libjpeg-turbo $(upstream "$jpeg") (JPEG images)" "Debian source package libjpeg-turbo $jpeg"
  library "FreeType $(upstream "$freetype") (fonts)" "Debian source package freetype $freetype"
  library "Emscripten runtime $(upstream "$emscripten") (C and C++ runtime)" \
    "Debian package emscripten $emscripten"
  credits
  cat <<EOF

The Emscripten runtime is emscripten's own JavaScript runtime
and system library, with musl libc, libc++, libc++abi,
compiler-rt and the dlmalloc allocator.

The game's text is drawn with parts cut from the font IPAGothic
(IPAゴシック), version $(upstream "$font") (Debian package
fonts-ipafont-gothic $font): Tobimeku Gothic Part, the characters
of the game's own texts, packed into tobimeku.data, and Tobimeku
Gothic Slice 01 to 70 in fonts/slices/, the rest of what a name can
hold; derived programs of it (fonts/TobimekuGothicPart-README.txt),
under the IPA Font License Agreement v1.0, which comes with them
in fonts/LICENSE-IPAfont.txt.
EOF

  quote_png

  section "zlib $(upstream "$zlib")" "Debian source package zlib, version $zlib"
  quote_source zlib

  quote_jpeg_freetype

  section "Emscripten runtime $(upstream "$emscripten")" "Debian package emscripten, version $emscripten"
  quote "$system/libc/musl/COPYRIGHT" "musl libc: COPYRIGHT"
  # Of emscripten's copyright file, the parts that end up in a program: emscripten's own
  # code (its JavaScript runtime and system library), libc++, libc++abi, compiler-rt and
  # the allocator, with the licence texts they name.
  echo
  echo "--- copyright (emscripten's runtime, libc++, libc++abi, compiler-rt, dlmalloc) ---"
  echo
  # (libc++'s Solaris support is not built for the browser.)
  copyright_parts /usr/share/doc/emscripten/copyright \
    $'^Files:\n [*]\n|(^|[ \n])system/lib/(libcxx|libcxxabi|compiler-rt)/|(^|[ \n])system/lib/dlmalloc[.]c' \
    'libcxx/src/support/solaris/'
  # libc++, libc++abi and compiler-rt are under the Apache License 2.0 with the LLVM
  # exception given above; the licence itself, which Debian's file only names.
  quote /usr/share/common-licenses/Apache-2.0 "Apache License 2.0 (libc++, libc++abi, compiler-rt)"
}

"${target}_notices"
