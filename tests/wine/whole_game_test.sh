#!/usr/bin/env bash
# Whole games of the real tobimeku.exe under Wine and Xvfb, played like a player, past
# every message box the game shows on the way:
#   1. With a ranking in record.rck: the credit line's impressions, the About box, the
#      ranking view; a game cleared fast enough to rank; a name too long refused; the save
#      refused by a read-only record.rck; a Japanese name pasted (Wine cannot type one);
#      the continue question answered No; the end button's question answered Yes. The
#      ranking file then holds the new name in its place and every older entry below it.
#   2. With a ranking no game can enter, read-only: the unranked score, No, the game menu's
#      quit; the save at the end fails with its message and the file is left as it was.
#   3. Without the artwork: the start-up error, then a clean end.
#
#   whole_game_test.sh <tobimeku.exe> <source folder> <wine prefix>
#
# Each stage and each box is kept as a screenshot in <build>/wine-screens/whole-game.
set -euo pipefail
binary="$1"
source_dir="$2"
prefix="$3"
source "$source_dir/tests/display/display_common.sh"
source "$source_dir/tests/display/play_by_clicks.sh"
source "$source_dir/tests/wine/wine_display_common.sh"
screens="$(dirname "$binary")/wine-screens/whole-game"
mkdir -p "$screens"
rm -f "$screens"/*.png
golden="$source_dir/tests/ranking/golden"
trap wine_cleanup EXIT
stop_wine

# The table a calendar second deals, from the same deal code built for Windows.
deal_pairs_under_wine() {
  bash "$source_dir/tests/wine/wine_run.sh" "$prefix" "$(dirname "$binary")/tobimeku_deal_pairs.exe" \
    "$1" | tr -d '\r'
}
deal_pairs=(deal_pairs_under_wine)

shot() { import -window root "$screens/$1.png"; }
is_dark() { local r g b; IFS=, read -r r g b <<<"$(client_pixel "$1" "$2")"; [ $((r + g + b)) -lt 120 ]; }
# The entries of record.rck $1, one a line as UTF-8 (a name may hold a ":" of its own).
record_entries() {
  python3 -c 'import re, sys
data = open(sys.argv[1], "rb").read().rstrip(b"\0")
text = bytes(b ^ 0x1F for b in data).decode("cp932").removeprefix("[record]")
for entry in re.findall(r"(.*?,-?\d+,-?\d+,-?\d+)(?::|$)", text): print(entry)' "$1"
}

start_at_title() {
  start_wine_game
  WAIT_TRIES=50 wait_until width_is 640 || fail "window size $(window_size), not 640 wide"
  menu_height=$(menu_rows 480)
  WAIT_TRIES=300 wait_until green_dominates 20 460 || fail "the title never came"
  sleep 1
}

# Starts a game from the title, finds the second that dealt it (sets seed) and takes every
# pair.
play_a_game() {
  local dealt_after dealt_before
  dealt_after=$(date +%s)
  press 320 184
  WAIT_TRIES=100 wait_until width_is 800 || fail "start did not open the table ($(window_size))"
  dealt_before=$(date +%s)
  menu_height=$(menu_rows 600)
  wait_table_still || fail "the deal never came to rest"
  shot table
  seed=$(find_seed $((dealt_after - 2)) $((dealt_before + 2))) || fail "no deal matched the table"
  take_pairs "$seed" 0.3
}

# Answers the continue question $1 No and waits until the title takes clicks again.
decline_to_continue() {
  answer_box "$1" alt+n
  WAIT_TRIES=100 wait_until width_is 640 || fail "No did not return to the title"
  menu_height=$(menu_rows 480)
  sleep 2 # the title fades in, and takes no click until it has
}

# The row (1 to 5) whose name field is open on the ranking panel, once the panel is up.
name_row() {
  local rank
  for rank in 1 2 3 4 5; do
    is_white 300 $((155 + 50 * rank + 10)) && { echo "$rank"; return 0; }
  done
  return 1
}

start_display

echo "1. a ranked game"
setup_game_folder
play_shots="$work"
cp "$golden/golden.rck" "$work/record.rck"
start_at_title
shot title
menu_bar_shot menu_bar
press 320 445
box=$(wait_for_box "感想") || fail "the credit line opened no impressions box"
box_shot "$box" impressions
answer_box "$box" Return

menu_item h v
box=$(wait_for_box "バージョン情報") || fail "the help menu opened no About box"
box_shot "$box" about
answer_box "$box" Return

press 320 280
WAIT_TRIES=50 wait_until is_dark 40 100 || fail "the ranking view did not open"
shot ranking_view
press 320 410
WAIT_TRIES=50 wait_until green_dominates 40 100 || fail "the ranking view did not close"
sleep 2 # the title fades in again, and takes no click until it has

play_a_game
row=""
for _ in 1 2 3; do
  row=$(WAIT_TRIES=100 wait_until name_row >/dev/null && name_row) && break
  take_pairs "$seed" 0.5 # a click taken too early on a busy machine: play the rest again
done
[ -n "$row" ] || { shot unfinished; fail "no name field after the table was cleared"; }
field_y=$((155 + 50 * row + 10))
shot name_entry

# Narrow letters fit the field's width, but not the record's 16 bytes.
press 300 "$field_y"
xdotool key ctrl+a
xdotool type --delay 30 "iiiiiiiiiiiiiiiiiiii"
press 382 470
box=$(wait_for_box "トビメク") || fail "a name too long was taken"
box_shot "$box" name_too_long
answer_box "$box" Return

printf 'トビ太郎' | xclip -selection clipboard
press 300 "$field_y"
xdotool key ctrl+a ctrl+v
sleep 0.5
shot name_pasted
chmod 444 "$work/record.rck"
press 382 470
box=$(wait_for_box "トビメク") || fail "a read-only ranking file was saved over"
box_shot "$box" save_failed
cmp -s "$work/record.rck" "$golden/golden.rck" || fail "the read-only ranking file changed"
chmod 644 "$work/record.rck"
answer_box "$box" Return

box=$(wait_for_box "コンティニュー") || fail "no continue question after the ranking"
shot ranking_with_name
box_shot "$box" continue_question
decline_to_continue "$box"
press 320 380
box=$(wait_for_box "トビメク") || fail "the end button did not ask"
box_shot "$box" quit_question
answer_box "$box" Return
expect_clean_exit "the end button's Yes"
entries=$(record_entries "$work/record.rck")
# Read whole: a reader that stops early would break the writer's pipe under pipefail.
expected=$(record_entries "$golden/golden.rck" | sed -n 1,4p)
[ "$(sed -n "${row}p" <<<"$entries" | cut -d, -f1)" = "トビ太郎" ] ||
  fail "the saved ranking lacks the new name at rank $row: $entries"
[ "$(sed "${row}d" <<<"$entries")" = "$expected" ] ||
  fail "the older entries did not move down by one: $entries"
rm -rf "$work"

echo "2. an unranked game, the ranking file read-only"
setup_game_folder
play_shots="$work"
cp "$golden/unbeatable.rck" "$work/record.rck"
chmod 444 "$work/record.rck"
start_at_title
play_a_game
box=""
for _ in 1 2 3; do
  box=$(wait_for_box "スコア") && break
  take_pairs "$seed" 0.5
done
[ -n "$box" ] || { shot unfinished; fail "no score box after the table was cleared"; }
box_shot "$box" score
answer_box "$box" Return
box=$(wait_for_box "コンティニュー") || fail "no continue question after the score"
decline_to_continue "$box"
menu_item g q
box=$(wait_for_box "トビメク") || fail "the game menu's quit did not ask"
answer_box "$box" Return
box=$(wait_for_box "トビメク") || fail "the failed save at the end was not told"
box_shot "$box" save_failed_at_exit
answer_box "$box" Return
expect_clean_exit "the failed save's OK"
cmp -s "$work/record.rck" "$golden/unbeatable.rck" || fail "the read-only ranking file changed"
rm -rf "$work"

echo "3. no artwork"
# Started in its own folder: a game that ends at the start-up error still saves the
# ranking where it works, as it does after any start.
work=$(mktemp -d)
start_wine_game "$work"
window="" # the main window stays hidden behind the error
box=$(wait_for_box "トビメク- 起動エラー") || fail "no start-up error"
box_shot "$box" startup_error
answer_box "$box" Return
expect_clean_exit "the start-up error's OK"
echo "wine whole game test passed"
