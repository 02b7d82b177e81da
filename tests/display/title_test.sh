#!/usr/bin/env bash
# The real game from its title to a ranked result under Xvfb: the title, the ranking view
# opened and closed, a game played card by card with real clicks, the name typed into the
# field, the continue question answered No with a key press (back to the 640×480 title),
# the new name in the ranking view, and the end button's question answered Yes.
#   title_test.sh <tobimeku binary> <source folder> [folder to keep the screenshots in]
set -euo pipefail
binary="$1"
source_dir="$2"
shots="${3:-}"
source "$(dirname "$0")/display_common.sh"
source "$(dirname "$0")/play_by_clicks.sh"
trap cleanup EXIT

start_game
menu_height=25

client_size() { xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}'; }
shot() {
  import -window "$window" "$work/$1.png"
  [ -z "$shots" ] || cp "$work/$1.png" "$shots/"
}
# Mean brightness (0 to 1) of a client rectangle of the latest screenshot $1: x y w h.
mean_of() {
  convert "$work/$1.png" -crop "$4x$5+$2+$(($3 + menu_height))" -colorspace gray \
    -format '%[fx:mean]' info:
}
# Whether brightness $1 lies more than $3 below $2.
darker_by() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN{exit !(a < b - d)}'; }
wait_for_width() {
  for _ in $(seq 50); do
    read -r width height < <(client_size)
    [ "$width" -eq "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# Title: presents, then the title's fade-in.
sleep 4
read -r width height < <(client_size)
menu_height=$((height - 480))
[ "$width" -eq 640 ] || fail "title width $width"
shot title
title_start=$(mean_of title 190 160 260 40)

# Ranking view: the panel darkens the title; "ＯＫ" brings the title back.
click 320 275 1
shot ranking
darker_by "$(mean_of ranking 190 160 260 40)" "$title_start" 0.1 || fail "no ranking panel over the title"
click 320 410 2
shot title_again
darker_by "$(mean_of title_again 190 160 260 40)" "$title_start" 0.05 && fail "the title did not come back"

# Start: the title fades to black and the table is dealt, seeded with the calendar second.
dealt_after=$(date +%s)
click 320 175 0.1
wait_for_width 800 || fail "the table did not open at 800×600"
dealt_before=$(date +%s)
menu_height=$((height - 600))
wait_table_still || fail "the deal never came to rest"
shot table

# The deal for a seed, as the game shuffles: pairs of slots, one pair a line.
pairs_for_seed() {
  python3 - "$1" <<'PY'
import sys
state = int(sys.argv[1]) & 0xFFFFFFFF
deck, placed = [], set()
while len(deck) < 28:
    state = (state * 214013 + 2531011) & 0xFFFFFFFF
    card = ((state >> 16) & 0x7FFF) % 28 + 1
    if card not in placed:
        placed.add(card)
        deck.append(card)
key = lambda c: c if c <= 13 else (c - 13 if c <= 26 else 27)
slots = {}
for slot, card in enumerate(deck):
    slots.setdefault(key(card), []).append(slot)
for pair in slots.values():
    print(*pair)
PY
}

# Which second dealt the table (pairs taken from the likely seconds' deals), then every
# pair of it.
deal_pairs=(pairs_for_seed)
play_shots="$work"
seed=$(find_seed $((dealt_after - 2)) $((dealt_before + 2))) || fail "no deal matched the table"
take_pairs "$seed"

# The ranked result: the panel with the name field, white, in the first row.
field_shown() { [ "$(pixel_at "$window" 380 $((215 + menu_height)))" = "255,255,255" ]; }
wait_until field_shown || fail "no name field after the table was cleared"
sleep 0.5
shot ranked
click 296 215 0.3
xdotool key ctrl+a
# The field never scrolls sideways: typing on past its width leaves the start of the text
# where it was.
same_area() {
  convert "$work/$1.png" -crop "$5x$6+$3+$(($4 + menu_height))" +repage "$work/a.png"
  convert "$work/$2.png" -crop "$5x$6+$3+$(($4 + menu_height))" +repage "$work/b.png"
  compare -metric AE "$work/a.png" "$work/b.png" null: 2>/dev/null
}
# The field drawn once the typed keys have all been taken: two shots alike in a row.
settled_shot() {
  shot "$1"
  for _ in $(seq 20); do
    sleep 0.2
    shot settling
    same_area "$1" settling 201 205 190 20 && return 0
    cp "$work/settling.png" "$work/$1.png"
  done
  return 1
}
xdotool type --delay 40 "1234567890"
settled_shot field_short || fail "the name field kept changing"
xdotool type --delay 40 "123456789012345678901234567890"
settled_shot field_full || fail "the name field kept changing"
same_area field_short field_full 201 205 50 20 || fail "the name field scrolled"
same_area field_short field_full 201 205 190 20 && fail "typing on added nothing to the field"
xdotool key ctrl+a
xdotool type --delay 80 "とびPlayer"
sleep 0.5
shot named
# The field has no frame, also while it has the keyboard focus: its top row and left column
# stay white.
[ "$(ink_pixels "$work/named.png" 201 $((205 + menu_height)) 190 1)" -eq 0 ] &&
  [ "$(ink_pixels "$work/named.png" 201 $((205 + menu_height)) 1 20)" -eq 0 ] ||
  fail "the name field shows a frame"
click 382 470 1
dialog=$(wait_for_window "コンティニュー") || fail "no continue question"
import -window root "$work/continue.png"
[ -z "$shots" ] || cp "$work/continue.png" "$shots/"
[ -s "$work/record.rck" ] || fail "the ranking was not saved after the name"
[ "$(tail -c 1 "$work/record.rck" | od -An -tu1 | tr -d ' ')" = "0" ] || fail "the record does not end in NUL"

# No: back to the title at 640×480.
xdotool mousemove --window "$dialog" 10 10
xdotool key alt+n
wait_for_width 640 || fail "the title did not come back at 640×480"
menu_height=$((height - 480))
sleep 2

# The ranking view now shows the name in the first row, where "none" stood.
click 320 275 1
shot ranking_named
first_row_before=$(mean_of ranking 120 160 190 30)
first_row_after=$(mean_of ranking_named 120 160 190 30)
awk -v a="$first_row_before" -v b="$first_row_after" 'BEGIN{exit !(a != b)}' ||
  fail "the first row did not change"
click 320 410 2

# The end button asks first; Yes ends the program with code 0.
click 320 375 0.1
dialog=$(wait_for_window "トビメク") || true
for _ in $(seq 50); do [ "$(window_count "トビメク")" -ge 2 ] && break; sleep 0.1; done
[ "$(window_count "トビメク")" -ge 2 ] || fail "the end button did not ask"
dialog=$(wait_for_window "トビメク")
answer_and_expect_exit "$dialog" alt+y "Yes"
echo "title test passed"
