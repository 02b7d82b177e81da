#!/usr/bin/env bash
# The real game in a real X window: its title, its 640×480 client area under the menu bar,
# and the close confirmation answered No, then Yes (the process ends with code 0).
#   window_test.sh <tobimeku binary> <source folder>
set -euo pipefail
binary="$1"
source_dir="$2"
source "$(dirname "$0")/display_common.sh"
trap cleanup EXIT

start_game
sleep 1
read -r width height < <(xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
[ "$width" -eq 640 ] || fail "window width is $width, not 640"
menu_height=$((height - 480))
[ "$menu_height" -ge 15 ] && [ "$menu_height" -le 40 ] || fail "no menu bar above a 480-pixel client area (height $height)"
import -window "$window" "$work/window.png"
[ "$(identify -format '%wx%h' "$work/window.png")" = "${width}x${height}" ] || fail "screenshot size"

# The game menu's quit item (Alt+G, Q) asks before closing.
xdotool mousemove --window "$window" 320 240
xdotool key alt+g; sleep 0.5; xdotool key q
for _ in $(seq 50); do [ "$(window_count "トビメク")" -ge 2 ] && break; sleep 0.1; done
[ "$(window_count "トビメク")" -ge 2 ] || fail "closing did not ask the question"
dialog=$(wait_for_window "トビメク")
xdotool mousemove --window "$dialog" 10 10
xdotool key alt+n
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "answering No ended the game"
[ "$(window_count "トビメク")" -eq 1 ] || fail "the question stayed open after No"

xdotool mousemove --window "$window" 320 240
xdotool key alt+g; sleep 0.5; xdotool key q
for _ in $(seq 50); do [ "$(window_count "トビメク")" -ge 2 ] && break; sleep 0.1; done
dialog=$(wait_for_window "トビメク")
answer_and_expect_exit "$dialog" alt+y "Yes"
echo "window test passed"
