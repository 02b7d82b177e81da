#!/usr/bin/env bash
# Builds the Windows program and packs the release archive a player unzips:
#   tobimeku-windows-x64.zip: tobimeku.exe, res\ and a short read-me in Japanese.
# Refuses an .exe that needs any DLL but the system's own.
#   scripts/package-windows.sh [build-dir]     (the archive lands in the build folder)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-windows}")"
"$root/scripts/build-windows.sh" "$build"

# DLLs every Windows installation has.
system_dlls="kernel32.dll user32.dll gdi32.dll winmm.dll msvcrt.dll advapi32.dll shell32.dll
ole32.dll comctl32.dll"
imports=$(x86_64-w64-mingw32-objdump -p "$build/tobimeku.exe" | sed -n 's/^\s*DLL Name: //p' |
  tr 'A-Z' 'a-z' | sort -u)
for dll in $imports; do
  grep -qw "$dll" <<<"$system_dlls" || { echo "tobimeku.exe needs $dll, which Windows does not have" >&2; exit 1; }
done

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/tobimeku/res"
x86_64-w64-mingw32-strip -o "$stage/tobimeku/tobimeku.exe" "$build/tobimeku.exe"
cp "$root"/res/*.grk "$stage/tobimeku/res/"
# Notepad reads UTF-8; Windows line ends for older versions of it.
sed 's/$/\r/' "$root/platform/win32/readme-ja.txt" >"$stage/tobimeku/readme-ja.txt"
archive="$build/tobimeku-windows-x64.zip"
rm -f "$archive"
(cd "$stage" && TZ=UTC find tobimeku -exec touch -d @0 {} + && zip -qrX "$archive" tobimeku)
echo "$archive: $(echo $imports | tr ' ' ',') only"
