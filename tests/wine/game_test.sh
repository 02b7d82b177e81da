#!/usr/bin/env bash
# The real tobimeku.exe under Wine and Xvfb, played like a player: the window with its
# 640×480 client area under the menu bar and the presents picture, the title, the start
# button opening the 800×600 table, a card turned, and the game menu's quit answered Yes:
# the program ends with code 0 and has written record.rck.
#
#   game_test.sh <tobimeku.exe> <source folder> <wine prefix>
#
# It is started from another folder, as a shortcut would, so it must find its own. The
# screenshots stay in <build>/wine-screens for a look (Japanese text, not boxes, in the
# picture, the menu and the question box).
set -euo pipefail
binary="$1"
source_dir="$2"
prefix="$3"
source "$source_dir/tests/display/display_common.sh"
screens="$(dirname "$binary")/wine-screens"
mkdir -p "$screens"

# Wine's desktop process belongs to the display its server was started with: no server
# of another test is reused, and ours ends with our display (the test runs alone).
stop_wine() { WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; }
wine_cleanup() {
  stop_wine
  game_pid=""
  cleanup || true
}
trap wine_cleanup EXIT
stop_wine

# Waits up to $1 tenths of a second for a command to succeed.
wait_until() {
  local tries="$1"
  shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}
window_size() { xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
width_is() { local size; size=$(window_size); [ "${size%%x*}" = "$1" ]; }
# "r,g,b" at a client position (the X window holds the menu bar above the client area).
client_pixel() { pixel_at "$window" "$1" $(($2 + menu_height)); }
green_dominates() { local r g b; IFS=, read -r r g b <<<"$(client_pixel "$1" "$2")"; [ "$g" -gt "$r" ] && [ "$g" -gt "$b" ]; }
red_dominates() { local r g b; IFS=, read -r r g b <<<"$(client_pixel "$1" "$2")"; [ "$r" -gt $((g + 60)) ] && [ "$r" -gt $((b + 60)) ]; }
is_white() { [ "$(client_pixel "$1" "$2")" = "255,255,255" ]; }
two_windows() { [ "$(window_count "トビメク")" -ge 2 ]; }
shot() { import -window root "$screens/$1.png"; }

start_display
setup_game_folder
cp "$binary" "$work/tobimeku.exe"
cd /
bash "$source_dir/tests/wine/wine_run.sh" "$prefix" "$work/tobimeku.exe" &
game_pid=$!
# Wine may first have to make its prefix and start its server.
window=""
for _ in $(seq 12); do
  window=$(wait_for_window "トビメク") && break
  kill -0 "$game_pid" 2>/dev/null || fail "the program ended before its window appeared"
done
[ -n "$window" ] || fail "the window never appeared"

# 640 × 480 under the menu bar, and a picture in it rather than white.
wait_until 50 width_is 640 || fail "window size $(window_size), not 640 wide"
size=$(window_size)
menu_height=$((${size#*x} - 480))
[ "$menu_height" -ge 15 ] && [ "$menu_height" -le 40 ] ||
  fail "no menu bar above a 480-pixel client area ($size)"
sleep 0.5
shot presents
[ "$(convert "$screens/presents.png" -crop "$size+0+0" +repage -format '%[fx:mean]' info:)" != 1 ] ||
  fail "the presents picture is not drawn"

# The title: the green cloth of its background.
wait_until 300 green_dominates 20 460 || fail "the title never came"
sleep 1
shot title

# The start button opens the 800 × 600 table; its cards show their red backs.
xdotool mousemove --window "$window" 320 $((184 + menu_height)) click 1
wait_until 100 width_is 800 || fail "start did not open the table ($(window_size))"
[ "$(window_size)" = "800x$((600 + menu_height))" ] || fail "table size $(window_size)"
wait_until 50 red_dominates 35 60 || fail "no card back at the top left"
sleep 1
shot table

# A card turns: its white face replaces the back. On a busy machine the deal's reveal may
# still run, and a click then only finishes it: click again until the card turns.
turn_first_card() {
  xdotool mousemove --window "$window" 56 $((75 + menu_height)) click 1
  wait_until 30 is_white 35 60
}
wait_until 5 turn_first_card || fail "the card did not turn"
shot card

# The game menu's quit item asks; Yes (the default button) ends the program.
xdotool mousemove --window "$window" 20 $((menu_height / 2)) click 1
sleep 1
shot menu
xdotool mousemove --window "$window" 30 $((menu_height + 27)) click 1
wait_until 50 two_windows || fail "quit did not ask the question"
sleep 1
shot question
dialog=$(wait_for_window "トビメク")
xdotool key --window "$dialog" Return
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "exit code $status after Yes"
[ -s "$work/record.rck" ] || fail "record.rck was not written"
echo "wine game test passed"
