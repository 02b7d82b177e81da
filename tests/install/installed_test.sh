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
# The entry names the installed binary by its full path: a menu looks a bare name up on the
# session's PATH, which lacks a fresh ~/.local/bin until the next login.
exec_line=$(grep '^Exec=' "$prefix/share/applications/$app_id.desktop")
[ "$exec_line" = "Exec=$prefix/bin/tobimeku" ] ||
  fail "the entry says $exec_line, not the installed binary $prefix/bin/tobimeku"
[[ -f "${exec_line#Exec=}" && -x "${exec_line#Exec=}" ]] ||
  fail "the entry's ${exec_line#Exec=} is no executable file"
# Staged with DESTDIR, as a packager installs: the path is the prefix's, without the stage.
DESTDIR="$scratch/stage" cmake --install "$build" --prefix /opt/tobimeku >/dev/null
grep -qx 'Exec=/opt/tobimeku/bin/tobimeku' \
  "$scratch/stage/opt/tobimeku/share/applications/$app_id.desktop" ||
  fail "the staged entry says $(grep '^Exec=' \
    "$scratch/stage/opt/tobimeku/share/applications/$app_id.desktop" 2>&1)"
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

# The quit menu item of the game's window, answered Yes.
answer_quit() {
  xdotool mousemove --window "$window" 320 240
  xdotool key alt+g; sleep 0.5; xdotool key q
  for _ in $(seq 50); do [ "$(window_count "トビメク")" -ge 2 ] && break; sleep 0.1; done
  local dialog
  dialog=$(wait_for_window "トビメク") || fail "no question"
  xdotool mousemove --window "$dialog" 10 10
  xdotool key alt+y
}

# The quit menu item, answered Yes: the game ends with 0 and writes its ranking.
quit_game() {
  answer_quit
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "exit code $status after Yes"
}

# The installed game of prefix $1, from an empty folder.
play_installed() {
  start_installed "$1"
  window=$(wait_for_window "トビメク") || fail "the window never appeared ($1)"
  # First the presents picture on white, then the title drawn from the installed artwork.
  # The presents picture shows for about two seconds, which a loaded machine can spend on
  # one screenshot: the game is held still while its window is looked at, and let go
  # again until it has painted its first frame.
  local width="" height="" menu="" corner="" spread="" title=""
  for _ in $(seq 100); do
    kill -STOP "$game_pid"
    read -r width height < <(window_geometry "$window" | awk '{print $3, $4}')
    menu=$((height - 480))
    # Nothing to read while the window is not yet on the screen.
    corner=$(pixel_at "$window" 4 $((menu + 4))) || corner=""
    kill -CONT "$game_pid"
    [ "$width" -eq 640 ] && [ "$corner" = "255,255,255" ] && break
    # Anything but the first frame's white or a window not yet painted (black) is a later
    # picture: the presents picture was never shown.
    [ "$corner" = "0,0,0" ] || [ -z "$corner" ] || break
    sleep 0.05
  done
  [ "$width" -eq 640 ] || fail "window width $width"
  [ "$corner" = "255,255,255" ] || fail "no white presents picture (the corner was $corner)"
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

# Started from its menu entry as a desktop's menu starts it (GLib reads the entry), with a
# PATH that lacks the prefix's bin/, as a fresh ~/.local/bin is missing from it until the
# next login; from a prefix whose path holds characters the entry has to quote; on a
# session bus, where a second start hands over to the running game and ends, and neither
# leaves the bus unannounced (GLib warns of an application destroyed while registered).
menu_prefix="$scratch/menu \$prefix's"
cmake --install "$build" --prefix "$menu_prefix" >/dev/null
entry="$menu_prefix/share/applications/$app_id.desktop"
desktop-file-validate "$entry" || fail "the entry of a prefix with a space, \$ and '"
start_session_bus
started_in=$(mktemp -d -p "$scratch")
env -C "$started_in" PATH=/usr/bin:/bin XDG_DATA_HOME="$started_in" gio launch "$entry" \
  2>"$scratch/menu-start.err" || fail "the entry cannot be launched: $(cat "$scratch/menu-start.err")"
window=$(wait_for_window "トビメク") || fail "the menu entry started no game"
game_pid=$(xdotool getwindowpid "$window")
[ "$(readlink "/proc/$game_pid/exe")" = "$menu_prefix/bin/tobimeku" ] ||
  fail "the menu entry started $(readlink "/proc/$game_pid/exe")"
status=0
env -C "$started_in" timeout 20 "$menu_prefix/bin/tobimeku" 2>"$scratch/second-start.err" || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with $status"
[ "$(window_count "トビメク")" -eq 1 ] || fail "the second start opened a window of its own"
answer_quit
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$game_pid" 2>/dev/null || fail "the game started from its menu entry did not end"
game_pid=""
for start in menu-start second-start; do
  ! grep -E 'GLib-GIO-(WARNING|CRITICAL)' "$scratch/$start.err" ||
    fail "GIO complained in the $start (above)"
done
echo "installed test passed"
