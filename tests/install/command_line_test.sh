#!/usr/bin/env bash
# The command line without a display: --help and --version print and end with 0, an
# unknown argument prints a short usage to standard error and ends with 2, the toolkit's
# own options are taken, not reported as unknown, a start that finds no display ends
# with 1, and so does --help or --version whose output cannot be written (a pipe nobody
# reads, a full disk).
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
# A pipe whose reader has gone, with SIGPIPE ignored as a shell script may leave it: the
# write fails with EPIPE, which a program that never checks its output does not notice.
# The FIFO is opened for reading and writing first so that opening its write end does not
# wait, then its last reader is closed.
expect_unwritable() {  # expect_unwritable <where the output went> <exit status> <argument>
  local where="$1" status="$2"
  [ "$status" -eq 1 ] || fail "$3 into $where ended with $status, not 1: $(cat "$err")"
  grep -q "cannot write to standard output" "$err" || fail "$3 into $where said nothing"
}
work=$(mktemp -d)
trap 'rm -rf "$out" "$err" "$XDG_DATA_HOME" "$work"' EXIT
mkfifo "$work/pipe"
for argument in --help --version; do
  : >"$err"
  exec {both}<>"$work/pipe" {writer}>"$work/pipe"
  exec {both}<&-
  status=0
  (trap '' PIPE && exec timeout 10 "$binary" "$argument") >&"$writer" 2>"$err" || status=$?
  exec {writer}>&-
  expect_unwritable "a pipe nobody reads" "$status" "$argument"
done

# A full disk: a small tmpfs of its own, filled, in a mount namespace of its own so that
# nothing outlives the test (root needs no more; another user maps itself to root there).
# Where no namespace can be made the case is not tried, and the test says so.
namespace=(unshare --mount --propagation private)
[ "$(id -u)" -eq 0 ] || namespace=(unshare --map-root-user --mount --propagation private)
mkdir "$work/full"
mount_full='mount -t tmpfs -o size=16k tobimeku-full "$1"'
if ! "${namespace[@]}" bash -c "$mount_full" bash "$work/full" 2>"$work/why"; then
  echo "no tmpfs could be mounted here ($(cat "$work/why")): the full disk was not tried"
else
  for argument in --help --version; do
    : >"$err"
    status=0
    "${namespace[@]}" bash -c "$mount_full"' && { yes >"$1/filler" 2>"$1.fill" || true; } &&
      exec timeout 10 "$2" "$3" >"$1/out" 2>"$4"' bash "$work/full" "$binary" "$argument" "$err" ||
      status=$?
    expect_unwritable "a full disk" "$status" "$argument"
  done
fi
echo "command line test passed"
