# Shared by the display tests: a private Xvfb, a temporary working folder with the
# artwork, and small helpers around xdotool and ImageMagick. Source it; it is not a test.

fail() { echo "FAIL: $*" >&2; exit 1; }

start_display() {
  local number
  for number in $(seq 150 250); do
    if [ ! -e "/tmp/.X${number}-lock" ]; then
      Xvfb ":${number}" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":${number}"
      for _ in $(seq 50); do
        # Another test may have taken the number a moment before: then this Xvfb ends
        # and the display that answers is not ours.
        kill -0 "$xvfb_pid" 2>/dev/null || break
        xdpyinfo >/dev/null 2>&1 && kill -0 "$xvfb_pid" 2>/dev/null && return 0
        sleep 0.1
      done
      kill "$xvfb_pid" 2>/dev/null || true
    fi
  done
  fail "no X display could be started"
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

cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "${work:-}" ] && rm -rf "$work" || true
}
