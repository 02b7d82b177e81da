# Shared by the display tests: a private Xvfb, a temporary working folder with the
# artwork, and small helpers around xdotool and ImageMagick. Source it; it is not a test.

fail() { echo "FAIL: $*" >&2; exit 1; }

# A step that fails outside any check of its own still says which it was and how it
# ended, so that no failing test leaves an empty log. The trap reaches into functions
# (errtrace), where set -e ends the script at once; in a command substitution a failure
# may be expected, and one that is not shows when the substitution's own line fails.
explain_failed_step() {
  local status="$1" line="$2" command="$3" where="${FUNCNAME[1]:-main}"
  [ "$BASH_SUBSHELL" -eq 0 ] || return 0
  case "$where" in main | source) where="" ;; *) where=" of $where" ;; esac
  echo "FAIL: line $line$where: \"$command\" ended with status $status" >&2
}
set -o errtrace
trap 'explain_failed_step "$?" "$LINENO" "$BASH_COMMAND"' ERR
# ctest's time limit is enforced by timeout(1), which sends TERM first: end through the
# EXIT trap, so that the display, the game and the folders are cleaned up even then.
trap 'fail "stopped by a signal (time limit?)"' TERM INT HUP

# The accessibility bridge reaches for a session bus that Xvfb has not got, and keeps
# what it set up for the life of the process; the tests drive the window through X alone.
export NO_AT_BRIDGE=1
# The game stays the only copy on a session bus: a test must never meet a game that the
# person running the tests plays, nor one of another test. Tests that want a bus start a
# private one (start_session_bus).
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/tobimeku-tests-have-no-session-bus"

# Starts a private Xvfb and points DISPLAY at it. The server picks a free display number
# itself and writes it to a pipe once it accepts clients (-displayfd): no two tests can
# pick the same number, and the display is ready when it is named. It never resets when
# its last client leaves (-noreset), so a program started just after another has ended
# cannot meet a server in the middle of a reset.
start_display() {
  local number_file number=""
  number_file=$(mktemp)
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" \
    >"$number_file.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    number=$(head -n 1 "$number_file")
    [ -n "$number" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$number" ]; then
    echo "Xvfb said:" >&2
    cat "$number_file.log" >&2 || true
    rm -f "$number_file" "$number_file.log"
    fail "Xvfb named no display within 10 s"
  fi
  rm -f "$number_file" "$number_file.log"
  export DISPLAY=":${number}"
  xdpyinfo >/dev/null 2>&1 || fail "Xvfb named display $DISPLAY, which does not answer"
}

# Ends our Xvfb and waits until it is gone, lock file and socket removed, before the next
# test may start one.
stop_display() {
  [ -n "${xvfb_pid:-}" ] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

# Waits until a window with this exact title exists; prints the newest one's id.
wait_for_window() {
  local title="$1" id=""
  for _ in $(seq 100); do
    id=$(xdotool search --name "^${title}\$" 2>/dev/null | tail -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

window_count() { xdotool search --name "^$1\$" 2>/dev/null | wc -l; }

# Pixel colour of window $1 at ($2, $3) as "r,g,b" (0-255).
pixel_at() {
  import -window "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null |
    sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

setup_game_folder() {
  work=$(mktemp -d)
  mkdir -p "$work/res"
  cp -r "$source_dir/res/." "$work/res/"
}

# A private display, a game folder holding the artwork, and the game started in it:
# sets game_pid and window (the main window's id).
start_game() {
  start_display
  setup_game_folder
  cd "$work"
  "$binary" &
  game_pid=$!
  window=$(wait_for_window "トビメク") || fail "the window never appeared"
}

# A private session bus, as a desktop session has one (the game registers its application
# id there to stay the only copy running).
start_session_bus() {
  local output
  output=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || fail "no session bus"
  DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$output")
  export DBUS_SESSION_BUS_ADDRESS
  bus_pid=$(sed -n 2p <<<"$output")
}

# Answers box $1 with key $2 and expects the program to end with code 0 ($3 says after what).
answer_and_expect_exit() {
  xdotool mousemove --window "$1" 10 10
  xdotool key "$2"
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "exit code $status after $3"
}

cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null || true
  stop_display
  [ -n "${work:-}" ] && rm -rf "$work" || true
}

# Runs "$@" every 0.1 s until it succeeds; false after 10 s (WAIT_TRIES tenths of a second).
wait_until() {
  for _ in $(seq "${WAIT_TRIES:-100}"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Window $1 on the screen as "x y width height".
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}

# Whether exactly $2 windows are titled $1.
windows_titled() { [ "$(window_count "$1")" -eq "$2" ]; }

window_gone() { ! xwininfo -id "$1" >/dev/null 2>&1; }

window_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# How many pixels of a rectangle of image $1 (x y w h) stand out from a light background:
# darker than 88 % grey (a dialog's background is lighter) or strongly coloured.
ink_pixels() {
  convert "$1" -crop "$4x$5+$2+$3" +repage \
    -fx '(intensity < 0.88 || saturation > 0.4) ? 1 : 0' -format '%[fx:round(mean*w*h)]' info:
}

# Share (0 to 1) of near-black pixels in image $1.
black_share() {
  convert "$1" -colorspace gray -threshold 8% -negate -format '%[fx:mean]' info:
}

# How many lines of dark text a rectangle of image $1 holds (x y w h): runs of rows with
# three dark pixels or more, apart by three rows without or more (a descender stands two
# rows below its line).
text_lines() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace gray -threshold 50% -negate \
    -scale "1x$5!" -depth 16 txt:- |
    sed -n 's/^[0-9]*,\([0-9]*\): *(\([0-9.]*\).*/\1 \2/p' |
    awk -v w="$4" '$2 * w / 65535 >= 2.5 { if (last == "" || $1 - last > 3) lines++; last = $1 }
      END { print lines + 0 }'
}
