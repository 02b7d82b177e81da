# Shared by the tests that drive the real tobimeku.exe under Wine and Xvfb. Source it after
# tests/display/display_common.sh; it is not a test. The caller sets
#   binary      the tobimeku.exe of the build
#   source_dir  the source folder
#   prefix      the build's Wine prefix
#   screens     the folder the screenshots stay in

# Wine's desktop process belongs to the display its server was started with: no server of
# another test is reused, and ours ends with our display (these tests run alone).
stop_wine() { WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; }
wine_cleanup() {
  stop_wine
  game_pid=""
  cleanup || true
}

# Starts the game copied into $work, from folder $1 (/ unless told: another folder, as a
# shortcut would, so that it must find its own); sets game_pid and window. Wine may first
# have to make its prefix.
start_wine_game() {
  cp "$binary" "$work/tobimeku.exe"
  (cd "${1:-/}" && exec bash "$source_dir/tests/wine/wine_run.sh" "$prefix" "$work/tobimeku.exe") &
  game_pid=$!
  wait_for_game_window
}

# Waits for the window of the game started as $game_pid and sets window; fails when the
# program ends first or no window comes.
wait_for_game_window() {
  window=""
  for _ in $(seq 12); do
    window=$(wait_for_window "トビメク") && break
    kill -0 "$game_pid" 2>/dev/null || fail "the program ended before its window appeared"
  done
  [ -n "$window" ] || fail "the window never appeared"
}

# Waits for the program's end and fails unless its exit code is 0 ($1 says after what).
expect_clean_exit() {
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "exit code $status after $1"
}

window_size() { xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
width_is() { local size; size=$(window_size); [ "${size%%x*}" = "$1" ]; }
# The rows of the menu bar above a client area $1 pixels high.
menu_rows() { local size; size=$(window_size); echo $((${size#*x} - $1)); }

# "r,g,b" at a client position (the X window holds the menu bar above the client area).
client_pixel() { pixel_at "$window" "$1" $(($2 + menu_height)); }
green_dominates() { local r g b; IFS=, read -r r g b <<<"$(client_pixel "$1" "$2")"; [ "$g" -gt "$r" ] && [ "$g" -gt "$b" ]; }
is_white() { [ "$(client_pixel "$1" "$2")" = "255,255,255" ]; }

# Points at a client position, lets the game see the pointer arrive, then clicks there.
press() {
  xdotool mousemove --window "$window" "$1" $(($2 + menu_height))
  sleep 0.3
  xdotool click 1
}

# Chooses a menu item by its mnemonics: Alt with the menu's letter $1, then the item's
# letter $2, as a player may. Keys queue in order however busy the machine is, where a
# click on an item must wait for its menu to be drawn (and the menu bar's labels have no
# fixed place: their width follows the font Wine draws them with).
menu_item() {
  xdotool mousemove --window "$window" 5 $((menu_height + 5))
  sleep 0.2
  xdotool key "alt+$1"
  sleep 0.2
  xdotool key "$2"
}

# Fails when image $1 shows boxes drawn for characters the font lacks (tofu) where text
# should be: the system's own menus and message boxes draw their Japanese with the fonts
# the prefix gives them (tests/wine/wine_run.sh). $2 says what the image shows.
expect_no_tofu() {
  local boxes
  boxes=$(convert "$1" -colorspace gray -depth 8 pgm:- | python3 "$source_dir/tests/wine/tofu/tofu_boxes.py")
  [ -z "$boxes" ] || fail "$2 shows $(wc -l <<<"$boxes") boxes for missing glyphs (tofu): $1"
}

# Keeps the menu bar of the game's window as $1.png and checks that it shows its labels,
# in real glyphs.
menu_bar_shot() {
  local size
  size=$(window_size)
  import -window "$window" -crop "${size%%x*}x${menu_height}+0+0" +repage "$screens/$1.png"
  [ "$(text_lines "$screens/$1.png" 0 0 "${size%%x*}" "$menu_height")" -ge 1 ] ||
    fail "the menu bar shows no labels"
  expect_no_tofu "$screens/$1.png" "the menu bar"
}

# Keeps box $1 as $2.png; true once it shows text.
box_shows_text() {
  local x y w h
  read -r x y w h < <(window_geometry "$1")
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$screens/$2.png"
  [ "$(text_lines "$screens/$2.png" 0 0 "$w" $((h * 2 / 3)))" -ge 1 ]
}

# Keeps box $1 as $2.png and checks that it holds text (a loaded machine may draw it
# late), in real glyphs.
box_shot() {
  sleep 0.5
  WAIT_TRIES=30 wait_until box_shows_text "$1" "$2" || fail "box $2 shows no text"
  expect_no_tofu "$screens/$2.png" "box $2"
}

# Waits for a message box captioned $1 (a second window when it is the game's own
# caption) and prints its id.
wait_for_box() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | grep -vx "$window" | tail -n 1)
    [ -n "$id" ] && window_viewable "$id" && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Answers box $1 with key $2 (the pointer over the box gives it the keyboard) and waits
# until the box is gone.
answer_box() {
  xdotool mousemove --window "$1" 10 10
  sleep 0.2
  xdotool key "$2"
  WAIT_TRIES=50 wait_until window_gone "$1" || fail "box $1 stayed open after $2"
}
