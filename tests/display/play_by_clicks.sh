# Plays the game's table with real clicks, as a player would. The table a calendar second
# deals comes from tobimeku_deal_pairs; which second dealt it is found by taking pairs of
# the likely seconds. Source it after display_common.sh; it is not a test. The caller sets
#   window       the game window's X id
#   menu_height  rows of the menu bar above the client area
#   deal_pairs   an array: the command that prints the pairs of a second's deal
#   play_shots   a folder for the screenshots the search compares

# Clicks client position ($1, $2), then waits $3 seconds (0.15 by default).
click() {
  xdotool mousemove --window "$window" "$1" "$(($2 + menu_height))" click 1
  sleep "${3:-0.15}"
}

# The centre of the card at slot $1 (0 to 27, row by row) on the 800 × 600 table.
slot_x() { echo $((18 + 95 * ($1 % 7) + 38)); }
slot_y() { local tops=(24 150 276 402); echo $((${tops[$1 / 7]} + 51)); }
click_slot() { click "$(slot_x "$1")" "$(slot_y "$1")" "${2:-0.15}"; }

table_shot() { import -window "$window" "$play_shots/$1.png"; }

# Mean brightness (0 to 1) of the card at slot $2 in table shot $1.
card_brightness() {
  convert "$play_shots/$1.png" \
    -crop "77x102+$((18 + 95 * ($2 % 7)))+$(($(slot_y "$2") - 51 + menu_height))" \
    -colorspace gray -format '%[fx:mean]' info:
}

# Whether the card at slot $1 shows its white face now (a back is dark red).
card_face_up() {
  table_shot face
  awk -v b="$(card_brightness face "$1")" 'BEGIN{exit !(b > 0.6)}'
}

# Waits until the cards' area stops changing: the deal's reveal has ended (a click during
# it would only cut it short and be lost to the table).
wait_table_still() {
  local previous="" current
  for _ in $(seq 40); do
    current=$(import -window "$window" -crop "666x482+18+$((24 + menu_height))" rgb:- | md5sum)
    [ "$current" = "$previous" ] && return 0
    previous="$current"
    sleep 0.5
  done
  return 1
}

darker() { awk -v a="$1" -v b="$2" 'BEGIN{exit !(a < b - 0.03)}'; }

# Finds the second that dealt the table among $1..$2 (the likeliest first) by taking pairs:
# a taken pair darkens, a miss stays bright. A wrong second's pair is a real one by chance
# now and then, so a second counts once two of its pairs have been taken, and a pair once
# taken must be a pair of every second tried after it. Prints the second.
find_seed() {
  local known="" candidate pairs pair first second taken
  for candidate in $(seq "$1" "$2"; seq $(($1 - 2)) $(($1 - 1)); seq $(($2 + 1)) $(($2 + 2))); do
    pairs=$("${deal_pairs[@]}" "$candidate")
    taken=0
    if [ -n "$known" ]; then
      while read -r pair; do
        grep -qx "$pair" <<<"$pairs" || { taken=-1; break; }
        taken=$((taken + 1))
      done <<<"$known"
      [ "$taken" -lt 0 ] && continue
    fi
    while [ "$taken" -lt 2 ]; do
      pair=$(grep -vxF -f <(printf '%s\n' "$known") <<<"$pairs" | head -n 1)
      read -r first second <<<"$pair"
      click_slot "$first" 0.4
      table_shot open
      click_slot "$second" 0.4
      table_shot pair
      darker "$(card_brightness pair "$first")" "$(card_brightness open "$first")" || break
      known=$(printf '%s\n%s' "$known" "$pair" | sed '/^$/d')
      taken=$((taken + 1))
    done
    [ "$taken" -ge 2 ] && { echo "$candidate"; return 0; }
  done
  return 1
}

# Takes every pair of the deal of second $1, $2 seconds between clicks. Clicks on taken
# cards do nothing, so the pairs taken while finding the second are harmless.
take_pairs() {
  local first second
  while read -r first second; do
    click_slot "$first" "${2:-0.15}"
    click_slot "$second" "${2:-0.15}"
  done < <("${deal_pairs[@]}" "$1")
}
