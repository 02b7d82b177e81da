#!/usr/bin/env bash
# Runs a Windows test program under Wine on a private Xvfb display: windows, controls
# and message loops need a display even when nobody looks.
#
#   with_display.sh <source folder> <wine prefix> program.exe [arguments...]
set -euo pipefail
source_dir="$1"
prefix="$2"
shift 2
source "$source_dir/tests/display/display_common.sh"
# Wine's desktop process belongs to the display its server was started with: a server
# left by a test without a display (or with a display now gone) must not be reused, and
# ours must not outlive our display. Such tests run alone (RUN_SERIAL).
stop_wine() { WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; }
status=1
# The program's status is the script's, whatever the clean-up's last step returned.
trap 'stop_wine; cleanup || true; exit "$status"' EXIT
stop_wine
start_display
status=0
bash "$source_dir/tests/wine/wine_run.sh" "$prefix" "$@" || status=$?
