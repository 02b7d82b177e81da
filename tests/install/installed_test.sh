#!/usr/bin/env bash
# The game installed with `cmake --install` into a temporary prefix: the tree a desktop and
# a packager expect, a valid menu entry and metadata, and the installed binary started under
# Xvfb from an empty folder, as a menu would start it. It shows its window with the presents
# picture, keeps its ranking in XDG_DATA_HOME and leaves nothing where it was started; the
# same from a moved copy of the prefix; and without artwork anywhere, the start-up error.
#   installed_test.sh <tobimeku binary> <source folder> <build folder>
set -euo pipefail
source_dir="$2"
build="$3"
source "$source_dir/tests/display/display_common.sh"
app_id=io.github.tobimeku.Tobimeku
scratch=$(mktemp -d)
trap 'cleanup; rm -rf "$scratch"' EXIT

prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

# The tree.
expected=(
  bin/tobimeku
  share/applications/$app_id.desktop
  share/metainfo/$app_id.metainfo.xml
  share/icons/hicolor/scalable/apps/$app_id.svg
  share/man/man6/tobimeku.6.gz
  share/doc/tobimeku/copyright
)
for name in card_parts presents_logo presents_name torvane_frame title_back title_end \
    title_logo title_ranking title_lumeri; do
  expected+=("share/tobimeku/res/$name.grk")
done
for size in 16 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
  [ "$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png")" = \
    "${size}x${size}" ] || fail "the ${size}x${size} icon has another size"
done
for file in "${expected[@]}"; do
  [ -s "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/tobimeku" ] || fail "the binary is not executable"
[ -z "$(find "$prefix" -name record.rck)" ] || fail "a ranking file was installed"

# The entry and the metadata, as desktops and software centres read them.
desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop entry"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$app_id.metainfo.xml" ||
  fail "metainfo"
grep -qx 'Categories=Game;CardGame;' "$prefix/share/applications/$app_id.desktop" ||
  fail "categories"
grep -qx "Icon=$app_id" "$prefix/share/applications/$app_id.desktop" || fail "icon name"
zcat "$prefix/share/man/man6/tobimeku.6.gz" | man -l - >/dev/null 2>&1 || fail "manual page"

start_display

# Starts the installed binary of prefix $1 from a fresh empty folder with its own
# XDG_DATA_HOME; sets game_pid, started_in and data_home.
start_installed() {
  started_in=$(mktemp -d -p "$scratch")
  data_home=$(mktemp -d -p "$scratch")
  env -C "$started_in" XDG_DATA_HOME="$data_home" XDG_DATA_DIRS="$1/share:/usr/share" \
    "$1/bin/tobimeku" &
  game_pid=$!
}

# The quit menu item, answered Yes: the game ends with 0 and writes its ranking.
quit_game() {
  xdotool mousemove --window "$window" 320 240
  xdotool key alt+g; sleep 0.5; xdotool key q
  for _ in $(seq 50); do [ "$(window_count "トビメク")" -ge 2 ] && break; sleep 0.1; done
  local dialog status=0
  dialog=$(wait_for_window "トビメク") || fail "no question"
  xdotool mousemove --window "$dialog" 10 10
  xdotool key alt+y
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "exit code $status after Yes"
}

# The installed game of prefix $1, from an empty folder.
play_installed() {
  start_installed "$1"
  window=$(wait_for_window "トビメク") || fail "the window never appeared ($1)"
  # First the presents picture on white, then the title drawn from the installed artwork.
  import -window "$window" "$scratch/presents.png"
  read -r width height < <(identify -format '%w %h\n' "$scratch/presents.png")
  [ "$width" -eq 640 ] || fail "window width $width"
  local menu=$((height - 480)) spread="" title=""
  [ "$(pixel_at "$window" 4 $((menu + 4)))" = "255,255,255" ] || fail "no white presents picture"
  for _ in $(seq 40); do
    import -window "$window" "$scratch/title.png"
    spread=$(convert "$scratch/title.png" -crop "640x480+0+$menu" -colorspace gray \
      -format '%[fx:standard_deviation]' info:)
    if [ "$(pixel_at "$window" 4 $((menu + 4)))" != "255,255,255" ] &&
        awk -v s="$spread" 'BEGIN{exit !(s > 0.1)}'; then
      title=yes
      break
    fi
    sleep 0.2
  done
  [ -n "$title" ] || fail "the title picture never appeared (spread $spread)"

  # A normal top-level window of fixed size, of the game's class, with the icon of the
  # installed theme (which has several sizes; the fallback beside the artwork has one).
  local properties
  properties=$(xprop -id "$window" WM_CLASS _NET_WM_WINDOW_TYPE WM_NORMAL_HINTS _NET_WM_ICON)
  grep -q 'WM_CLASS(STRING) = "tobimeku", "Tobimeku"' <<<"$properties" || fail "window class"
  grep -q '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL$' <<<"$properties" ||
    fail "not a normal top-level window"
  grep -q "program specified maximum size: 640 by $height" <<<"$properties" ||
    fail "the size is not fixed"
  grep -q 'Icon (64 x 64)' <<<"$properties" || fail "no icon from the installed theme"

  quit_game
  [ -s "$data_home/tobimeku/record.rck" ] || fail "no ranking in XDG_DATA_HOME/tobimeku"
  [ -z "$(ls -A "$started_in")" ] || fail "files left where the game was started: $(ls -A "$started_in")"
}

play_installed "$prefix"

# A moved installation finds its data beside itself.
mkdir -p "$scratch/elsewhere"
mv "$prefix" "$scratch/elsewhere/moved"
play_installed "$scratch/elsewhere/moved"

# A binary without installed artwork, started outside a folder with res/: the start-up
# error, and the game ends with 0.
mkdir -p "$scratch/lonely/bin"
cp "$scratch/elsewhere/moved/bin/tobimeku" "$scratch/lonely/bin/"
start_installed "$scratch/lonely"
dialog=$(wait_for_window "トビメク- 起動エラー") || fail "no start-up error"
xdotool mousemove --window "$dialog" 10 10
xdotool key Return
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "exit code $status after the start-up error"
[ -z "$(ls -A "$data_home")" ] || fail "the player's folder was made without installed artwork"
echo "installed test passed"
