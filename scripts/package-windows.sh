#!/usr/bin/env bash
# Builds the Windows release, and only the release (no tests), in a build folder of its own:
#   tobimeku-windows-x64.zip  the portable copy a player unzips: tobimeku\ with
#                             tobimeku.exe, res\, readme-ja.txt and the licences
#   tobimeku-setup-x64.exe    the installer of the same files (per user, no administrator)
# Both carry LICENSE.txt, LICENSE-ART.txt and THIRD-PARTY-NOTICES.txt (the libraries
# linked in, at the versions built). Refuses an .exe that needs any DLL but the system's
# own. Prints the two files' paths.
#   scripts/package-windows.sh [build-dir]     (default build-windows-release; both land there)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-windows-release}")"
"$root/scripts/build-windows.sh" "$build" -DBUILD_TESTING=OFF -DTOBIMEKU_BENCH=OFF

# DLLs every Windows installation has.
system_dlls="kernel32.dll user32.dll gdi32.dll winmm.dll msvcrt.dll advapi32.dll shell32.dll
ole32.dll comctl32.dll"
imports=$(x86_64-w64-mingw32-objdump -p "$build/tobimeku.exe" | sed -n 's/^\s*DLL Name: //p' |
  tr 'A-Z' 'a-z' | sort -u)
for dll in $imports; do
  grep -qw "$dll" <<<"$system_dlls" || { echo "tobimeku.exe needs $dll, which Windows does not have" >&2; exit 1; }
done
echo "tobimeku.exe imports $(echo $imports | tr ' ' ',') only" >&2
echo "$build/tobimeku-windows-x64.zip"
echo "$build/tobimeku-setup-x64.exe"
