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
status=1
# The program's status is the script's, whatever the clean-up's last step returned.
trap 'cleanup || true; exit "$status"' EXIT
start_display
status=0
bash "$source_dir/tests/wine/wine_run.sh" "$prefix" "$@" || status=$?
