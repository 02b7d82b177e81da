#!/usr/bin/env bash
# The window is white from the moment it appears, before the program has drawn anything:
# the presents scene starts on white, and so does the window. What X shows of a window its
# program has not painted yet is the window's background; to see it, the program is
# stopped right after its window is mapped and the window is enlarged, so that the X
# server alone fills the new area.
#   first_frame_test.sh <tobimeku binary> <source folder>
set -euo pipefail
binary="$1"
source_dir="$2"
source "$(dirname "$0")/display_common.sh"
cleanup_stopped() {
  [ -n "${game_pid:-}" ] && kill -CONT "$game_pid" 2>/dev/null || true
  cleanup
}
trap cleanup_stopped EXIT

start_game
wait_until window_viewable "$window" || fail "the window was never shown"
kill -STOP "$game_pid"
read -r x y width height < <(window_geometry "$window")
xdotool windowsize "$window" $((width + 100)) $((height + 60))
grown() { [ "$(window_geometry "$window" | awk '{print $3}')" -eq $((width + 100)) ]; }
wait_until grown || fail "the window could not be enlarged"

# The strips the server filled: right of the old area and below it.
import -window root -crop "100x$((height + 60))+$((x + width))+$y" +repage "$work/right.png"
import -window root -crop "${width}x60+$x+$((y + height))" +repage "$work/below.png"
for strip in right below; do
  mean=$(convert "$work/$strip.png" -colorspace gray -format '%[fx:minima.r]' info:)
  awk -v m="$mean" 'BEGIN{exit !(m > 0.99)}' || fail "the window's background is not white ($strip: $mean)"
done
echo "first frame test passed"
