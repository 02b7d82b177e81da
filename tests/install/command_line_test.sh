#!/usr/bin/env bash
# The command line without a display: --help and --version print and end with 0, an
# unknown argument prints a short usage to standard error and ends with 2, the toolkit's
# own options are taken, not reported as unknown, and a start that finds no display ends
# with 1.
#   command_line_test.sh <tobimeku binary> <source folder> <build folder>
set -euo pipefail
binary="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }
unset DISPLAY WAYLAND_DISPLAY
out=$(mktemp) err=$(mktemp)
# A start gets as far as making the player's folder before it looks for a display.
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
trap 'rm -rf "$out" "$err" "$XDG_DATA_HOME"' EXIT

# expect <exit code> <pattern on stdout or -> <pattern on stderr or -> -- arguments...
expect() {
  local want="$1" stdout_pattern="$2" stderr_pattern="$3"
  shift 4
  local status=0
  timeout 10 "$binary" "$@" >"$out" 2>"$err" || status=$?
  [ "$status" -eq "$want" ] || fail "'$*' ended with $status, not $want: $(cat "$err")"
  if [ "$stdout_pattern" = - ]; then
    [ ! -s "$out" ] || fail "'$*' printed on standard output: $(cat "$out")"
  else
    grep -q -- "$stdout_pattern" "$out" || fail "'$*' did not print '$stdout_pattern'"
  fi
  if [ "$stderr_pattern" = - ]; then
    [ ! -s "$err" ] || fail "'$*' printed on standard error: $(cat "$err")"
  else
    grep -q -- "$stderr_pattern" "$err" || fail "'$*' did not report '$stderr_pattern'"
  fi
}

expect 0 '^Usage: tobimeku' - -- --help
expect 0 '^Usage: tobimeku' - -- -h
expect 0 '^tobimeku [0-9]\+\.[0-9]\+' - -- --version
expect 2 - "unknown option '--frobnicate'" -- --frobnicate
expect 2 - '^Usage: tobimeku' -- --frobnicate
expect 2 - "unknown option 'record.rck'" -- record.rck
expect 2 - "unknown option '--versio'" -- --versio
# GTK's options are the toolkit's: taken out, never opening the display they name.
expect 0 '^tobimeku ' - -- --display=:4242 --version
expect 0 '^tobimeku ' - -- --display :4242 --version
expect 2 - "unknown option '--frobnicate'" -- --display=:4242 --frobnicate
# No display to open, none named or the one named unreachable: the toolkit says so, and the
# game ends with 1 (the manual page says so too).
expect 1 - 'cannot open display: $' --
expect 1 - 'cannot open display: :4242$' -- --display=:4242
echo "command line test passed"
