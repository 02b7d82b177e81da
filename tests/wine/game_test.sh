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
# picture, the menu and the question box; the menu bar and the question are checked for
# boxes, and so is the open game menu).
set -euo pipefail
binary="$1"
source_dir="$2"
prefix="$3"
source "$source_dir/tests/display/display_common.sh"
source "$source_dir/tests/display/play_by_clicks.sh"
source "$source_dir/tests/wine/wine_display_common.sh"
screens="$(dirname "$binary")/wine-screens"
mkdir -p "$screens"
rm -f "$screens"/*.png
trap wine_cleanup EXIT
stop_wine

red_dominates() { local r g b; IFS=, read -r r g b <<<"$(client_pixel "$1" "$2")"; [ "$r" -gt $((g + 60)) ] && [ "$r" -gt $((b + 60)) ]; }
shot() { import -window root "$screens/$1.png"; }
# Keeps the open menu, the game's visible window that has no title, as $1.png once it
# shows $2 items or more.
menu_popup_shot() {
  local id w h
  for id in $(xdotool search --onlyvisible --class tobimeku.exe 2>/dev/null); do
    [ -z "$(xdotool getwindowname "$id")" ] || continue
    import -window "$id" "$screens/$1.png" 2>/dev/null || return 1
    read -r w h < <(identify -format '%w %h\n' "$screens/$1.png")
    [ "$(text_lines "$screens/$1.png" 0 0 "$w" "$h")" -ge "$2" ]
    return
  done
  return 1
}

start_display
setup_game_folder
play_shots="$work"
start_wine_game

# 640 × 480 under the menu bar, and a picture in it rather than white.
WAIT_TRIES=50 wait_until width_is 640 || fail "window size $(window_size), not 640 wide"
size=$(window_size)
menu_height=$(menu_rows 480)
[ "$menu_height" -ge 15 ] && [ "$menu_height" -le 40 ] ||
  fail "no menu bar above a 480-pixel client area ($size)"
sleep 0.5
shot presents
[ "$(convert "$screens/presents.png" -crop "$size+0+0" +repage -format '%[fx:mean]' info:)" != 1 ] ||
  fail "the presents picture is not drawn"

# The title: the green cloth of its background.
WAIT_TRIES=300 wait_until green_dominates 20 460 || fail "the title never came"
sleep 1
shot title
menu_bar_shot menu_bar

# The start button opens the 800 × 600 table; its cards show their red backs.
press 320 184
WAIT_TRIES=100 wait_until width_is 800 || fail "start did not open the table ($(window_size))"
[ "$(window_size)" = "800x$((600 + menu_height))" ] || fail "table size $(window_size)"
WAIT_TRIES=50 wait_until red_dominates 35 60 || fail "no card back at the top left"
sleep 1
shot table

# A card turns: its white face replaces the back. On a busy machine the deal's reveal may
# still run, and a click then only finishes it: click again until the card turns.
turn_first_card() {
  click_slot 0
  WAIT_TRIES=30 wait_until card_face_up 0
}
WAIT_TRIES=5 wait_until turn_first_card || fail "the card did not turn"
shot card

# The game menu's quit item asks; Yes (the default button) ends the program.
xdotool mousemove --window "$window" 20 $((menu_height / 2)) click 1
sleep 1
shot menu
WAIT_TRIES=50 wait_until menu_popup_shot menu_popup 2 || fail "the game menu did not show its items"
expect_no_tofu "$screens/menu_popup.png" "the game menu"
xdotool mousemove --window "$window" 30 $((menu_height + 27)) click 1
question=$(wait_for_box "トビメク") || fail "quit did not ask the question"
sleep 1
shot question
box_shot "$question" question_box
answer_box "$question" Return
expect_clean_exit "Yes"
[ -s "$work/record.rck" ] || fail "record.rck was not written"
echo "wine game test passed"
