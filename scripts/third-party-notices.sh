#!/usr/bin/env bash
# Writes the third-party notices of the Windows program to standard output (UTF-8): every
# library linked into tobimeku.exe, with the version built into it, the credit lines its
# licence asks a binary's documentation to carry, and the licence's own text. All of it
# comes from what was linked: the source packages and versions scripts/build-windows-deps.sh
# built (its SOURCES) with the licence files of those very sources (its share/licenses/),
# and for what Debian ships ready-made for MinGW (zlib, the MinGW-w64 runtime) the
# installed package's version and its copyright file.
#
#   scripts/third-party-notices.sh <prefix printed by scripts/build-windows-deps.sh>
set -euo pipefail
deps="$1"
licences="$deps/share/licenses"
[ -f "$deps/SOURCES" ] && [ -d "$licences" ] ||
  { echo "$deps holds no SOURCES or share/licenses: run scripts/build-windows-deps.sh" >&2; exit 1; }

# A Debian version's upstream release: 1:2.1.5-2 -> 2.1.5, 2.12.1+dfsg-5+deb12u4 -> 2.12.1.
upstream() {
  local version="${1#*:}"
  version="${version%-*}"
  echo "${version%%+*}"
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
zlib="$(package_version libz-mingw-w64-dev)"
mingw="$(package_version mingw-w64-x86-64-dev)"
gcc="$(package_version gcc-mingw-w64-x86-64-posix-runtime)"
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

# Two lines a library, narrow enough for the installer's licence page.
library() { printf '  %s\n      %s\n' "$1" "$2"; }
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
cat <<EOF

Credits their licences ask for:

  Portions of this software are copyright © $freetype_year The FreeType
  Project (www.freetype.org).  All rights reserved.

  This software is based in part on the work of the Independent
  JPEG Group.

The C++ runtime of GCC $(upstream "$gcc") (libstdc++, libgcc) is linked in as
well. It is under the GNU General Public License version 3 with
the GCC Runtime Library Exception, which sets no conditions on
a program compiled with GCC.
EOF

section "libpng $(upstream "$png")" "Debian source package libpng1.6, version $png"
quote_source libpng1.6

section "zlib $(upstream "$zlib")" "Debian package libz-mingw-w64-dev, version $zlib"
quote /usr/share/doc/libz-mingw-w64-dev/copyright

section "libjpeg-turbo $(upstream "$jpeg")" "Debian source package libjpeg-turbo, version $jpeg"
quote_source libjpeg-turbo

section "FreeType $(upstream "$freetype")" \
  "Debian source package freetype, version $freetype; used under the FreeType License (FTL)"
quote_source freetype

# Of the MinGW-w64 copyright file, the parts that end up in a program: the project's
# general licence, the C runtime (mingw-w64-crt), winpthreads but its tests, and the
# licence texts those parts name without spelling out.
section "MinGW-w64 runtime $(upstream "$mingw")" "Debian package mingw-w64-x86-64-dev, version $mingw"
echo
echo "--- copyright (the C runtime and winpthreads) ---"
echo
awk 'BEGIN { RS = ""; ORS = "\n\n" }
  /^Files:/ {
    if ($0 ~ /^Files: \*\n/ || $0 ~ /(^|[ \n])mingw-w64-crt\// ||
        ($0 ~ /winpthreads\// && $0 !~ /tests_pthread/)) {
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
  END { for (i = 1; i <= names; i++) if (order[i] in texts) print texts[order[i]] }' \
  /usr/share/doc/mingw-w64-x86-64-dev/copyright
