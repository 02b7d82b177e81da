#!/usr/bin/env bash
# Quitting while the game clock runs, with a ranking file that cannot be written: the
# window goes, the failure box comes up and stays open for seconds while its loop delivers
# ticks, and the program still ends with code 0. Built with AddressSanitizer, a tick that
# reached the freed frame buffer would end the process with an error instead.
#   exit_test.sh <tobimeku binary> <source folder>
set -euo pipefail
binary="$1"
source_dir="$2"
source "$(dirname "$0")/display_common.sh"
trap cleanup EXIT

start_game
wait_until window_viewable "$window" || fail "the window was never shown"
client_width() { window_geometry "$window" | awk '{print $3}'; }
menu_height() { window_geometry "$window" | awk -v h="$1" '{print $4 - h}'; }
# Clicks at client coordinates below the menu bar of a client area $3 pixels high.
click() { xdotool mousemove --window "$window" "$1" "$(($2 + $(menu_height "$3")))" click 1; }

# The start button: a release finishes the presents' and the title's fades, and the
# button starts a game once the title waits for it.
start_clicked() { click 320 175 480; sleep 0.3; [ "$(client_width)" -eq 800 ]; }
WAIT_TRIES=60 wait_until start_clicked || fail "no game started"

# The first card turned starts the clock; it is running once its box changes.
clock_box() { import -window "$window" -crop "69x33+697+$((547 + $(menu_height 600)))" \
  +repage "$work/$1.png"; }
clock_runs() {
  click 56 75 600
  clock_box before
  sleep 1.2
  clock_box after
  ! compare -metric AE "$work/before.png" "$work/after.png" null: 2>/dev/null
}
WAIT_TRIES=10 wait_until clock_runs || fail "the clock never started"

# A link into a folder that does not exist makes the save at exit fail, even as root.
ln -s missing-folder/record.rck "$work/record.rck"
xdotool mousemove --window "$window" 320 240
xdotool key alt+g; sleep 0.3; xdotool key q
wait_until windows_titled "トビメク" 2 || fail "quitting did not ask"
dialog=$(wait_for_window "トビメク")
xdotool mousemove --window "$dialog" 10 10
xdotool key alt+y

# The main window goes; then the failure box comes up.
wait_until window_gone "$window" || fail "the window stayed after Yes"
box=$(wait_for_window "トビメク") || fail "no failure box"
wait_until window_viewable "$box" || fail "the failure box was never shown"
# Long enough for the clock's next ticks to come due while the box is open.
sleep 2.5
kill -0 "$game_pid" 2>/dev/null || fail "the program died behind the failure box"
import -window "$box" "$work/box.png"
[ "$(ink_pixels "$work/box.png" 0 0 66 90)" -ge 200 ] || fail "the failure box has no icon"
answer_and_expect_exit "$box" Return "the failure box"
echo "exit test passed"
