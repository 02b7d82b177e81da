#!/usr/bin/env bash
# Whole-program figures of the real game under a private Xvfb, printed as one table next to
# a yardstick measured in the same run: tobimeku_minimal_window, the least a GTK 3 program
# does to show an 800×600 picture. Not a test: the figures depend on the machine.
#
#   bench/whole_program.sh [--seconds N] [--games N] [--starts N] [build folder]
#     --seconds  length of each at-rest window (default 60)
#     --games    games played for the memory figures (default 20; at least 1)
#     --starts   start-ups timed, the median is shown (default 5)
#
# What is measured, and how:
#   wake-ups/s   voluntary context switches of all the process's threads, per second: each
#                is one sleep ended by a wake-up (/proc/<pid>/task/*/status)
#   CPU          time on a processor of all threads (/proc/<pid>/task/*/schedstat) over the
#                window, as a share of one core
#   first white  from just before exec until a patch at the bottom centre of the window
#                is white on the X server (tobimeku_frame_probe polls it)
#   title shown  until the window's picture last changed before it stayed still for 1.5 s
#   memory       RSS and PSS from /proc/<pid>/smaps_rollup once the game rests at the
#                continue question; peak RSS is the kernel's high-water mark (VmHWM)
# Games are played with real clicks: the table a calendar second deals comes from
# tobimeku_deal_pairs, and the second is found by taking pairs of the likely seconds.
set -euo pipefail

seconds=60
games=20
starts=5
build=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --games) games="$2"; shift 2 ;;
    --starts) starts="$2"; shift 2 ;;
    *) build="$1"; shift ;;
  esac
done
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${build:-$source_dir/build}" && pwd)"
binary="$build/bin/tobimeku"
probe="$build/tobimeku_frame_probe"
minimal="$build/tobimeku_minimal_window"
deal_pairs=("$build/tobimeku_deal_pairs")
for tool in "$binary" "$probe" "$minimal" "${deal_pairs[0]}"; do
  [ -x "$tool" ] || { echo "missing $tool: build the project first" >&2; exit 1; }
done
[ "$games" -ge 1 ] || { echo "--games must be at least 1" >&2; exit 1; }

source "$source_dir/tests/display/display_common.sh"
source "$source_dir/tests/display/play_by_clicks.sh"
baseline_pid=""
stop() { [ -n "${1:-}" ] && kill "$1" 2>/dev/null && wait "$1" 2>/dev/null || true; }
finish() {
  stop "$baseline_pid"
  cleanup
}
trap finish EXIT
note() { echo "$*" >&2; }

# --- Measuring a process ------------------------------------------------------------------

switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/{s += $2} END{print s + 0}'; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END{printf "%.0f", s}'; }
# "wake-ups per second" and "CPU % of a core" of process $1 over $2 seconds.
activity() {
  local s0 c0 s1 c1
  s0=$(switches "$1"); c0=$(cpu_ns "$1")
  sleep "$2"
  s1=$(switches "$1"); c1=$(cpu_ns "$1")
  awk -v s="$((s1 - s0))" -v c="$((c1 - c0))" -v t="$2" 'BEGIN{printf "%.2f %.3f\n", s / t, c / t / 1e7}'
}
# "RSS PSS peak-RSS" of process $1, in MiB.
memory() {
  local rss pss hwm
  rss=$(awk '/^Rss:/{print $2}' /proc/"$1"/smaps_rollup)
  pss=$(awk '/^Pss:/{print $2}' /proc/"$1"/smaps_rollup)
  hwm=$(awk '/^VmHWM:/{print $2}' /proc/"$1"/status)
  awk -v r="$rss" -v p="$pss" -v h="$hwm" 'BEGIN{printf "%.1f %.1f %.1f\n", r / 1024, p / 1024, h / 1024}'
}
median() { sort -n | awk '{v[NR] = $1} END{print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# --- Driving the game (the table itself: tests/display/play_by_clicks.sh) -----------------

menu_height=25
client_height() { xwininfo -id "$window" | awk '/Height:/{print $2}'; }
client_width() { xwininfo -id "$window" | awk '/Width:/{print $2}'; }
wait_for_width() {
  for _ in $(seq 100); do
    [ "$(client_width)" -eq "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
shot() { import -window "$window" "$work/$1.png"; }

# After the last pair: a ranked result is named with the field's own text ("ＯＫ" under the
# panel), an unranked one is acknowledged; waits for the continue question and prints its
# window id.
reach_continue_question() {
  local id
  for _ in $(seq "${1:-60}"); do
    id=$(xdotool search --name '^コンティニュー$' 2>/dev/null | tail -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    id=$(xdotool search --name '^スコア$' 2>/dev/null | tail -n 1)
    if [ -n "$id" ]; then
      xdotool mousemove --window "$id" 10 10 key Return
      sleep 0.3
      continue
    fi
    click 382 470 0.3
  done
  return 1
}

answer_yes() {
  xdotool mousemove --window "$1" 10 10 key alt+y
  sleep 0.3
}

# --- The run ------------------------------------------------------------------------------

start_display
setup_game_folder
play_shots="$work"
cd "$work"

note "start-up: $starts runs of each program"
: >"$work/starts"
for _ in $(seq "$starts"); do
  read -r pid _ white _ < <("$probe" minimal-window 300 "$minimal" 2>/dev/null)
  stop "$pid"
  read -r pid _ game_white title < <("$probe" トビメク 1500 "$binary" 2>/dev/null)
  stop "$pid"
  echo "$white $game_white $title" >>"$work/starts"
done
base_white=$(awk '{print $1}' "$work/starts" | median)
game_white=$(awk '{print $2}' "$work/starts" | median)
game_title=$(awk '{print $3}' "$work/starts" | median)
# The presents scene's own timing from its first white frame: the pause, the 32 fade steps
# at 36 ms and the title's 16 fade-in steps at 50 ms.
nominal_title=$((500 + 32 * 36 + 16 * 50))

note "at rest: the yardstick window, $seconds s"
read -r baseline_pid _ _ _ < <("$probe" minimal-window 300 "$minimal" 2>/dev/null)
read -r base_wake base_cpu < <(activity "$baseline_pid" "$seconds")
read -r base_rss base_pss base_hwm < <(memory "$baseline_pid")
stop "$baseline_pid"
baseline_pid=""

note "at rest: the title, $seconds s"
read -r game_pid _ _ _ < <("$probe" トビメク 1500 "$binary" 2>/dev/null)
window=$(wait_for_window "トビメク")
menu_height=$(($(client_height) - 480))
read -r title_wake title_cpu < <(activity "$game_pid" "$seconds")

note "at rest: the ranking view, $seconds s"
click 320 275 1.5
read -r ranking_wake ranking_cpu < <(activity "$game_pid" "$seconds")
click 320 410 2

note "a transition: the title's fade to black and the deal's reveal, 4 s"
dealt_after=$(date +%s)
xdotool mousemove --window "$window" 320 $((175 + menu_height)) click 1
read -r transition_wake transition_cpu < <(activity "$game_pid" 4)
wait_for_width 800 || { echo "the table did not open" >&2; exit 1; }
dealt_before=$(date +%s)
menu_height=$(($(client_height) - 600))
wait_table_still

note "at rest: the table with the clock running, $seconds s"
seed=$(find_seed $((dealt_after - 2)) $((dealt_before + 2))) || { echo "no deal matched" >&2; exit 1; }
sleep 3  # the banner's message typed out
read -r table_wake table_cpu < <(activity "$game_pid" "$seconds")

note "memory: $games games"
dialog=""
for game in $(seq "$games"); do
  if [ "$game" -gt 1 ]; then
    [ -n "$dialog" ] || { echo "no continue question" >&2; exit 1; }
    dealt_after=$(date +%s)
    answer_yes "$dialog"
    sleep 1
    wait_table_still
    dealt_before=$(date +%s)
    seed=$(find_seed $((dealt_after - 2)) $((dealt_before + 2))) || { echo "no deal matched" >&2; exit 1; }
  fi
  take_pairs "$seed"
  # On a loaded machine a click can come too early for the game to take it; a table left
  # with cards is played over again.
  for _ in 1 2 3; do
    dialog=$(reach_continue_question 20) && break
    note "  game $game: cards left, taking the pairs again"
    take_pairs "$seed"
  done
  [ -n "$dialog" ] || { shot unfinished; cp "$work/unfinished.png" /tmp/; echo "game $game did not end (/tmp/unfinished.png)" >&2; exit 1; }
  sleep 2
  [ "$game" -eq 1 ] && read -r rss1 pss1 hwm1 < <(memory "$game_pid")
  note "  game $game played"
done
read -r rssN pssN hwmN < <(memory "$game_pid")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN{if (b > 0) printf "%.2f", a / b; else print "-"}'; }
row() { printf '%-44s %12s %12s %8s   %s\n' "$@"; }
echo
row "measure" "game" "yardstick" "ratio" "target"
row "wake-ups/s at rest, title" "$title_wake" "$base_wake" "$(ratio "$title_wake" "$base_wake")" "<= 2"
row "CPU % of a core at rest, title" "$title_cpu" "$base_cpu" "$(ratio "$title_cpu" "$base_cpu")" "< 0.1"
row "wake-ups/s at rest, ranking view" "$ranking_wake" "$base_wake" "$(ratio "$ranking_wake" "$base_wake")" "<= 2"
row "CPU % of a core at rest, ranking view" "$ranking_cpu" "$base_cpu" "$(ratio "$ranking_cpu" "$base_cpu")" "< 0.1"
row "wake-ups/s, table, clock running (1 tick/s)" "$table_wake" "$base_wake" "$(ratio "$table_wake" "$base_wake")" "<= 3"
row "CPU % of a core, table, clock running" "$table_cpu" "$base_cpu" "$(ratio "$table_cpu" "$base_cpu")" ""
row "wake-ups/s during a transition (4 s)" "$transition_wake" "" "" ""
row "CPU % of a core during a transition (4 s)" "$transition_cpu" "" "" ""
row "ms from exec to first white frame (median)" "$game_white" "$base_white" "$(ratio "$game_white" "$base_white")" "<= 1.5x"
row "ms from first white to title shown" "$((${game_title%.*} - ${game_white%.*}))" "" "" "<= $nominal_title (the scenes' own timing)"
row "MiB RSS steady after game 1" "$rss1" "$base_rss" "$(ratio "$rss1" "$base_rss")" ""
row "MiB RSS steady after game $games" "$rssN" "$base_rss" "$(ratio "$rssN" "$base_rss")" "= game 1"
row "MiB PSS steady after game 1" "$pss1" "$base_pss" "$(ratio "$pss1" "$base_pss")" ""
row "MiB PSS steady after game $games" "$pssN" "$base_pss" "$(ratio "$pssN" "$base_pss")" "= game 1"
row "MiB peak RSS after game 1" "$hwm1" "$base_hwm" "$(ratio "$hwm1" "$base_hwm")" ""
row "MiB peak RSS after game $games" "$hwmN" "$base_hwm" "$(ratio "$hwmN" "$base_hwm")" ""
echo "yardstick: tobimeku_minimal_window (GTK 3, one 800×600 white picture); $starts start-ups, $seconds s windows"
