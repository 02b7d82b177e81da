#!/usr/bin/env bash
# Message boxes as the player sees them: each shows the icon of its kind; the start-up
# error, whose owner is never shown, stands in the middle of the screen with its lines
# broken only where the text breaks them; a box of the shown window is centred on it.
#   dialog_test.sh <tobimeku binary> <source folder> [folder to keep the screenshots in]
set -euo pipefail
binary="$1"
source_dir="$2"
shots="${3:-}"
source "$(dirname "$0")/display_common.sh"
trap cleanup EXIT

screen_width=1280
screen_height=1024
icon_area="0 0 66 90"  # left of the text, which starts at x 72

# Waits for the box titled $1 to be shown and grabs it as $work/$2.png; sets box.
grab_box() {
  box=$(wait_for_window "$1") || fail "no box titled $1"
  wait_until window_viewable "$box" || fail "the box $1 was never shown"
  # Its first frame is drawn a moment after it is mapped: grab until the icon shows.
  grabbed="$work/$2.png"
  WAIT_TRIES=30 wait_until box_drawn || true
  [ -z "$shots" ] || cp "$grabbed" "$shots/"
}
box_drawn() {
  import -window "$box" "$grabbed" || return 1
  # shellcheck disable=SC2086
  [ "$(ink_pixels "$grabbed" $icon_area)" -ge 200 ]
}
expect_icon() {
  # shellcheck disable=SC2086
  [ "$(ink_pixels "$work/$1.png" $icon_area)" -ge 200 ] || fail "$1: no icon"
  # shellcheck disable=SC2086
  convert "$work/$1.png" -crop "$(echo $icon_area | awk '{print $3 "x" $4 "+" $1 "+" $2}')" \
    +repage "$work/$1_icon.png"
}
# Boxes of different kinds show different icons.
different_icons() {
  compare -metric AE "$work/$1_icon.png" "$work/$2_icon.png" null: 2>/dev/null &&
    fail "$1 and $2 show the same icon"
  true
}
centre_of() { window_geometry "$1" | awk '{print $1 + int($3 / 2), $2 + int($4 / 2)}'; }
near() { [ $(($1 - $2)) -le "$3" ] && [ $(($2 - $1)) -le "$3" ]; }

start_display

# The start-up error: a copy of the program alone, started in a folder without the
# artwork, has none to find.
work=$(mktemp -d)
cd "$work"
cp "$binary" "$work/tobimeku"
"$work/tobimeku" &
game_pid=$!
grab_box "トビメク- 起動エラー" startup_error
expect_icon startup_error
read -r cx cy < <(centre_of "$box")
near "$cx" $((screen_width / 2)) 2 && near "$cy" $((screen_height / 2)) 2 ||
  fail "the start-up error stands at ($cx, $cy), not in the middle of the screen"
# Twelve lines of text and the button's label: no line of the text was broken in two.
read -r _ _ box_width box_height < <(window_geometry "$box")
lines=$(text_lines "$work/startup_error.png" 70 0 $((box_width - 70)) "$box_height")
[ "$lines" -eq 13 ] || fail "the start-up error shows $lines lines of text, not 12 and OK"
answer_and_expect_exit "$box" Return "the start-up error"
rm -rf "$work"

# The boxes of the running game, centred on its window.
setup_game_folder
cd "$work"
"$binary" &
game_pid=$!
window=$(wait_for_window "トビメク") || fail "the window never appeared"
wait_until window_viewable "$window" || fail "the window was never shown"
read -r wx wy < <(centre_of "$window")

xdotool mousemove --window "$window" 320 240
xdotool key alt+h; sleep 0.3; xdotool key v
grab_box "バージョン情報" about
expect_icon about
read -r cx cy < <(centre_of "$box")
near "$cx" "$wx" 2 && near "$cy" "$wy" 2 || fail "the about box is not centred on the window"
xdotool mousemove --window "$box" 10 10
xdotool key Return
wait_until window_gone "$box" || fail "the about box stayed"

xdotool mousemove --window "$window" 320 240
xdotool key alt+g; sleep 0.3; xdotool key q
wait_until windows_titled "トビメク" 2 || fail "quitting did not ask"
grab_box "トビメク" quit_question
[ "$box" != "$window" ] || fail "the question is not a box of its own"
expect_icon quit_question
different_icons startup_error about
different_icons startup_error quit_question
different_icons about quit_question
answer_and_expect_exit "$box" alt+y "Yes"
echo "dialog test passed"
