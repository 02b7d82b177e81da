#!/usr/bin/env bash
# Lays out the Windows release as a player gets it, the folder that both the zip and the
# installer hold:
#   <out>/tobimeku/  tobimeku.exe (stripped), res\, readme-ja.txt, LICENSE.txt,
#                    LICENSE-ART.txt and THIRD-PARTY-NOTICES.txt
#   <out>/licence-page.txt  the installer's licence page: the three licence files in one
# Text files are written for Notepad: UTF-8 with a byte-order mark (without one, older
# Notepads read them in the ANSI code page) and Windows line ends.
#
#   scripts/windows-release-folder.sh <tobimeku.exe> <windows-deps prefix> <out>
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
binary="$1"
deps="$2"
out="$3"

windows_text() {  # file-in file-out
  { printf '\xef\xbb\xbf'; sed 's/\r$//; s/$/\r/' "$1"; } >"$2"
}

rm -rf "$out"
folder="$out/tobimeku"
mkdir -p "$folder/res"
# strip dates the executable it writes (the PE header's time stamp): with the source's
# date (scripts/lib/source-date.sh), not the time of the build.
. "$root/scripts/lib/source-date.sh"
x86_64-w64-mingw32-strip -o "$folder/tobimeku.exe" "$binary"
cp "$root"/res/*.grk "$folder/res/"
windows_text "$root/platform/win32/readme-ja.txt" "$folder/readme-ja.txt"
windows_text "$root/LICENSE" "$folder/LICENSE.txt"
windows_text "$root/LICENSE-ART" "$folder/LICENSE-ART.txt"
"$root/scripts/third-party-notices.sh" "$deps" >"$out/notices.txt"
windows_text "$out/notices.txt" "$folder/THIRD-PARTY-NOTICES.txt"

heading() {
  echo "============================================================"
  echo "$1"
  echo "============================================================"
}
{
  # One line a paragraph: the page wraps it to its own width.
  echo "トビメクのライセンス"
  echo
  echo "プログラムは MIT ライセンス (LICENSE.txt)、絵 (res フォルダ) は CC BY 4.0 (LICENSE-ART.txt) です。その後に、プログラムに組み込んでいるライブラリのバージョンとライセンス (THIRD-PARTY-NOTICES.txt) が続きます。3 つのファイルはインストール先にも置かれます。"
  for file in LICENSE LICENSE-ART; do
    echo
    heading "$file.txt"
    echo
    cat "$root/$file"
  done
  echo
  heading THIRD-PARTY-NOTICES.txt
  echo
  cat "$out/notices.txt"
} >"$out/licence-page.raw"
windows_text "$out/licence-page.raw" "$out/licence-page.txt"
rm "$out/notices.txt" "$out/licence-page.raw"
