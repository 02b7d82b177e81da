#!/usr/bin/env bash
# One game at a time: a second start while the first runs asks the first to come to the
# front and ends with code 0; there is still one game window, now above the window that
# covered it, and the first game plays on.
#   one_game_test.sh <tobimeku binary> <source folder>
set -euo pipefail
binary="$1"
source_dir="$2"
source "$(dirname "$0")/display_common.sh"
cover_pid=""
trap '[ -n "$cover_pid" ] && kill "$cover_pid" 2>/dev/null; cleanup' EXIT

start_session_bus
start_game
sleep 1
xprop -id "$window" _GTK_APPLICATION_ID | grep -q '"io.github.tobimeku.Tobimeku"' ||
  fail "the window carries no application id"

# Another program's window over the whole screen.
xmessage -geometry 1280x1024+0+0 -title cover "cover" 2>/dev/null &
cover_pid=$!
cover=$(wait_for_window cover) || fail "no covering window"
# How deep a top-level window lies in the X server's stack: 1 is the top.
depth() {
  xwininfo -root -children | awk '/^ +0x/{print $1}' | grep -n -x -e "$(printf '0x%x' "$1")" |
    cut -d: -f1
}
above() { [ "$(depth "$1")" -lt "$(depth "$2")" ]; }
sleep 0.5
above "$cover" "$window" || fail "the cover is not above the game"

status=0
timeout 20 "$binary" || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with $status"
for _ in $(seq 30); do
  above "$window" "$cover" && break
  sleep 0.1
done
above "$window" "$cover" || fail "the first game was not brought to the front"
[ "$(window_count "トビメク")" -eq 1 ] || fail "$(window_count "トビメク") game windows"
kill -0 "$game_pid" || fail "the first game ended"
echo "one game test passed"
