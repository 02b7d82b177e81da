#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, in the build's own Wine prefix:
#
#   tests/wine/wine_run.sh <prefix-dir> program.exe [arguments...]
#
# The prefix is made once, quietly (no installer prompts), and given the Japanese gothic
# the game's tests draw with: the Windows font lookup searches the system's font folder,
# so ipag.ttf is copied into the prefix's C:\windows\Fonts exactly as a player would
# install a font. Wine's own dialogs, menus and edit controls ask for its Latin interface
# fonts, which lack Japanese; font substitutes in the prefix's registry send those names
# to the same gothic, as a Japanese Windows would draw them with its own gothic.
set -euo pipefail
prefix="$1"
shift
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# No Mono or Gecko installers: the game needs neither.
export WINEDLLOVERRIDES="mscoree=;mshtml="
export WINEARCH=win64

gothic=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
substitutes='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'

# The prefix is there once its registry and its Windows font folder are.
prefix_made() { [ -f "$prefix/system.reg" ] && [ -d "$prefix/drive_c/windows/Fonts" ]; }

make_prefix() {
  # wineboot's own status says little: on a busy machine it may report a service that
  # started late while the prefix is complete. What it made is looked at instead, and a
  # second run finishes a prefix the first left incomplete.
  local attempt
  for attempt in 1 2; do
    wineboot --init >/dev/null 2>&1 || true
    wineserver -w || true
    prefix_made && break
  done
  prefix_made || { echo "wine_run.sh: wineboot made no usable prefix in $prefix" >&2; return 1; }
  cp "$gothic" "$prefix/drive_c/windows/Fonts/ipag.ttf"
  local face
  for face in "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma" "MS Sans Serif" "Segoe UI" \
    "MS UI Gothic" "ＭＳ ゴシック" "MS Gothic"; do
    wine reg add "$substitutes" /v "$face" /t REG_SZ /d "IPAGothic" /f >/dev/null 2>&1 ||
      { echo "wine_run.sh: could not set the font substitute for $face" >&2; return 1; }
  done
  wineserver -w || true
  touch "$prefix/.tobimeku-ready"
}

mkdir -p "$(dirname "$prefix")"
(
  flock 9
  [ -f "$prefix/.tobimeku-ready" ] || make_prefix
) 9>"$prefix.lock"

exec wine "$@"
