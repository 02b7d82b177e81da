#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, in the build's own Wine prefix:
#
#   tests/wine/wine_run.sh <prefix-dir> program.exe [arguments...]
#
# The prefix is made once, quietly (no installer prompts), and given the Japanese gothic
# the game's tests draw with: the Windows font lookup searches the system's font folder,
# so ipag.ttf is copied into the prefix's C:\windows\Fonts exactly as a player would
# install a font. The system's own menus, message boxes and dialogs are given Japanese UI
# fonts drawn with the same gothic, as a Japanese Windows draws them with its own
# (tests/wine/japanese-ui-fonts.reg, imported again whenever it changes).
set -euo pipefail
prefix="$1"
shift
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# No Mono or Gecko installers: the game needs neither.
export WINEDLLOVERRIDES="mscoree=;mshtml="
export WINEARCH=win64

gothic=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
ui_fonts="$(dirname "${BASH_SOURCE[0]}")/japanese-ui-fonts.reg"
# The marker of a finished prefix holds the font settings' checksum.
ui_fonts_sum=$(sha256sum <"$ui_fonts" | cut -d' ' -f1)

# The prefix is there once its registry and its Windows font folder are.
prefix_made() { [ -f "$prefix/system.reg" ] && [ -d "$prefix/drive_c/windows/Fonts" ]; }

make_prefix() {
  # wineboot's own status says little: on a busy machine it may report a service that
  # started late while the prefix is complete. What it made is looked at instead, and a
  # second run finishes a prefix the first left incomplete. A prefix made before its font
  # settings changed only takes them again.
  local attempt
  for attempt in 1 2; do
    prefix_made && break
    wineboot --init >/dev/null 2>&1 || true
    wineserver -w || true
  done
  prefix_made || { echo "wine_run.sh: wineboot made no usable prefix in $prefix" >&2; return 1; }
  cp "$gothic" "$prefix/drive_c/windows/Fonts/ipag.ttf"
  # Wine's regedit reads a file without a byte-order mark in the ANSI code page, which
  # need not hold the Japanese names.
  local reg="$prefix/drive_c/japanese-ui-fonts.reg"
  { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$ui_fonts"; } >"$reg"
  wine regedit /S 'C:\japanese-ui-fonts.reg' >/dev/null 2>&1 ||
    { echo "wine_run.sh: could not import $ui_fonts" >&2; return 1; }
  rm -f "$reg"
  wineserver -w || true
  echo "$ui_fonts_sum" >"$prefix/.tobimeku-ready"
}

mkdir -p "$(dirname "$prefix")"
(
  flock 9
  [ "$(cat "$prefix/.tobimeku-ready" 2>/dev/null)" = "$ui_fonts_sum" ] || make_prefix
) 9>"$prefix.lock"

exec wine "$@"
