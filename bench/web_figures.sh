#!/usr/bin/env bash
# Figures of the browser build, for a closing note: the site's size compressed and what a
# first visit transfers before its first frame, its start-up in headless Chromium step by
# step against the scenes' own timing, a first visit over a slow network, the blends' and
# the present's cost in WebAssembly against the native one, the transitions' and the
# presents' time on the browser's clock against their design, the page's wake-ups at rest,
# a first visit that plays a whole game (with a kana and with a kanji name: what it
# transfers, when it plays offline), Lighthouse's scores, and a screenshot of every stage;
# last, each headline figure beside the one measured before. Not a test: the figures
# depend on the machine, and the script fails only when the site does not work.
#
#   bench/web_figures.sh [--runs N] [--seconds N] [--shots folder] [--native folder] [build folder]
#     build folder  the browser build holding site/ (default build-web; scripts/build-web.sh)
#     --runs        start-ups timed, the median is shown (default 5)
#     --seconds     length of the at-rest window (default 10)
#     --shots       where the screenshots go (default /tmp/tobimeku-web-shots)
#     --native      the native build whose tobimeku_bench gives the native blends, run as
#                   it is (default build; its tobimeku_bench is built when it has none)
#
# What is measured, and how:
#   size          gzip -9 of every file of the site, summed (what a host compressing its
#                 answers sends; the site's own .gz copies are not counted again), the
#                 font's share (the slices' files and the part inside tobimeku.data),
#                 the zip of scripts/package-web.sh when there is one; against the 6 MB
#                 promised
#   start-up      the site served by nginx with the shipped configuration (as the browser
#                 tests serve it: the .gz copies sent as a host sends them), a fresh profile
#                 each run, the browser left to finish its own start (its processes near
#                 idle) before the navigation, as a player's browser is running already;
#                 on the page's clock from the navigation's start: the loader's
#                 marks (start.js running, each file checked, the module compiled, the
#                 runtime initialised), main's waits before its window (the one-game lock,
#                 the player's folder from IndexedDB, the code page 932 table: seen by
#                 wrappers put into the page before its scripts), the window made, the
#                 first frame painted (marked in web_page.js), the first animation frame
#                 whose canvas is white at five points, the last change of the title's
#                 fade-in (the felt at four points); the bytes transferred before the first
#                 frame (Resource Timing), and what nginx served for the whole visit
#   slow network  one such visit under DevTools' network emulation (1.6 Mbit/s down, 150 ms
#                 latency), the loading bar sampled every 250 ms
#   a game        a first visit that plays a whole game and enters a name of kana, and one of
#                 kanji (bench/web/first_visit.js, on the browser tests' harness): every
#                 byte nginx sent, when the offline copy was complete against the title,
#                 and each slice of the font the name needed, from asked for to shown
#   blends        tobimeku_web_blend_bench (bench/web/blend_bench.cpp, built in the build
#                 folder with -DTOBIMEKU_WEB_BENCH=ON) in a page of its own, against the
#                 native tobimeku_bench's ratio_to_memcpy of the same blends, medians over
#                 three browsers and three native runs; and a whole 800×600 frame
#                 presented (reordered for the canvas, then putImageData)
#   transitions   tobimeku_web_transitions_bench (bench/web/transitions_bench.cpp, built
#                 with the blends' one, linked as the game is) in a page of its own: every
#                 transition kind stepping 800×600 pictures by the browser backend's own
#                 timer, and the presents scene run by the game's idle pass, from the start
#                 to the pass that finds it over on the page's clock, three rounds; each
#                 median against its design (steps × period as the timer serves it, or the
#                 timed fades' duration)
#   Lighthouse    bench/web/lighthouse.mjs: Lighthouse pinned in bench/web/package.json on
#                 Debian's Chromium, the site served as above, mobile and desktop presets,
#                 three runs each and their median: the four scores, LCP, TBT, CLS, Speed
#                 Index, and the paint the simulation's LCP stands on with the requests it
#                 counts into it
#   at rest       callbacks of the page's scheduler (timeouts, intervals, animation frames,
#                 messages) counted by wrappers installed before the page's scripts, and
#                 the renderer's time from the DevTools protocol (Performance.getMetrics,
#                 SystemInfo.getProcessInfo)
# Needs scripts/install-deps.sh web (emscripten, Chromium, puppeteer-core, Lighthouse).
set -euo pipefail

runs=5
seconds=10
shots=/tmp/tobimeku-web-shots
native=""
build=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --shots) shots="$2"; shift 2 ;;
    --native) native="$2"; shift 2 ;;
    *) build="$1"; shift ;;
  esac
done
[ "$runs" -ge 1 ] || { echo "--runs must be at least 1" >&2; exit 1; }
[ "$seconds" -ge 1 ] || { echo "--seconds must be at least 1" >&2; exit 1; }
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${build:-$root/build-web}")"
native="$(realpath -m "${native:-$root/build}")"
site="$build/site"
figures="$root/bench/web/figures.mjs"
# emscripten's tools are node programs that need Debian's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# The site's files carry their content's hash in their names (scripts/version-site.py).
versioned() { find "$site" -maxdepth 1 -regextype posix-extended -regex ".*/$1\.[0-9a-f]{12}\.$2" | head -n 1; }
for file in index.html sw.js; do
  [ -f "$site/$file" ] || { echo "$site has no $file: build the site with scripts/build-web.sh $build" >&2; exit 1; }
done
for extension in js wasm data; do
  [ -n "$(versioned tobimeku "$extension")" ] ||
    { echo "$site has no tobimeku.<hash>.$extension: build the site with scripts/build-web.sh $build" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Each part adds its headline figures here, for the summary at the end.
export TOBIMEKU_FIGURES_SUMMARY="$work/summary.jsonl"
note() { echo "$*" >&2; }
section() { printf '\n== %s\n' "$*"; }

cpu=$(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n 1)
echo "machine: $(nproc) × ${cpu:-unknown processor}, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "browser: $(/usr/bin/chromium --version 2>/dev/null | head -n 1), headless; node $(node --version)"

# --- Size ---------------------------------------------------------------------------------

gz() { gzip -9 -c "$1" | wc -c; }
size_row() { printf '%-36s %12s %12s\n' "$@"; }
limit=6000000
section "size: gzip -9 of every file of the site (limit 6 MB = $limit bytes)"
size_row "file" "bytes" "gzip -9"
total_raw=0
total_gz=0
# One row per file at the top of the site, one per folder below it.
while IFS= read -r entry; do
  raw=0
  packed=0
  while IFS= read -r file; do
    raw=$((raw + $(stat -c %s "$file")))
    packed=$((packed + $(gz "$file")))
  done < <(find "$site/$entry" -type f ! -name '*.gz' | LC_ALL=C sort)
  size_row "$entry$([ -d "$site/$entry" ] && echo /)" "$raw" "$packed"
  total_raw=$((total_raw + raw))
  total_gz=$((total_gz + packed))
done < <(cd "$site" && find . -mindepth 1 -maxdepth 1 ! -name '*.gz' -printf '%P\n' | LC_ALL=C sort)
size_row "the site" "$total_raw" "$total_gz"
echo "{\"key\":\"siteGz\",\"value\":$total_gz}" >>"$TOBIMEKU_FIGURES_SUMMARY"

# The font: the files of the face the site serves, and the face's bytes inside
# tobimeku.data, where the loader (tobimeku.js) says they lie.
font_raw=0
font_gz=0
while IFS= read -r file; do
  font_raw=$((font_raw + $(stat -c %s "$file")))
  font_gz=$((font_gz + $(gz "$file")))
done < <(find "$site" -name '*.ttf' | LC_ALL=C sort)
while read -r font_start font_end; do
  font_raw=$((font_raw + font_end - font_start))
  font_gz=$((font_gz + $(dd if="$(versioned tobimeku data)" iflag=skip_bytes,count_bytes skip="$font_start" \
    count=$((font_end - font_start)) status=none | gzip -9 | wc -c)))
done < <(grep -o '"filename":"/fonts/[^"]*\.ttf","start":[0-9]*,"end":[0-9]*' "$(versioned tobimeku js)" |
  sed 's/.*"start":\([0-9]*\),"end":\([0-9]*\)/\1 \2/')
[ "$font_raw" -gt 0 ] || { echo "$site carries no font, neither as a file nor in tobimeku.data" >&2; exit 1; }
size_row "  of which the font" "$font_raw" "$font_gz"
share() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.1f %%", 100 * a / b}'; }
mb() { awk -v a="$1" 'BEGIN{printf "%.2f MB (%.2f MiB)", a / 1e6, a / 1048576}'; }
echo "the site compressed: $(mb "$total_gz"); the font's share $(share "$font_gz" "$total_gz")," \
  "the rest (game, artwork, page) $(mb $((total_gz - font_gz)))"
echo "margin to the 6 MB promised: $(mb $((limit - total_gz))) ($(share $((limit - total_gz)) "$limit") of the limit)"
zip="$build/tobimeku-web.zip"
if [ -f "$zip" ]; then
  zip_raw=$(stat -c %s "$zip")
  zip_gz=$(gz "$zip")
  echo "tobimeku-web.zip: $zip_raw bytes, gzip -9 $zip_gz bytes: $(mb "$zip_gz"), margin $(mb $((limit - zip_gz)))"
else
  echo "no $zip (scripts/package-web.sh $build makes it)"
fi

# --- Start-up -----------------------------------------------------------------------------

section "start-up in headless Chromium"
node "$figures" startup "$site" "$runs"

section "a first visit over a slow network"
node "$figures" throttled "$site"

section "a first visit that plays a game: its bytes, the offline copy, the font's slices"
node "$root/bench/web/first_visit.js" "$site" "$build"

section "Lighthouse"
node "$figures" lighthouse "$site" 3

# --- Blends -------------------------------------------------------------------------------

section "blends and the present: WebAssembly against native"
note "building the browser's benchmarks (blends, transitions) in $build"
cmake -DTOBIMEKU_WEB_BENCH=ON "$build" >/dev/null
cmake --build "$build" --target tobimeku_web_blend_bench tobimeku_web_transitions_bench >"$work/bench-build.log" 2>&1 ||
  { cat "$work/bench-build.log" >&2; cmake -DTOBIMEKU_WEB_BENCH=OFF "$build" >/dev/null; exit 1; }
# The build folder is shared: its own builds go on without the benchmark, which stays built.
cmake -DTOBIMEKU_WEB_BENCH=OFF "$build" >/dev/null
if [ ! -x "$native/tobimeku_bench" ]; then
  note "building the native benchmarks in $native"
  { cmake -S "$root" -B "$native" -G Ninja && cmake --build "$native" --target tobimeku_bench; } \
    >"$work/native-build.log" 2>&1 || tail -n 20 "$work/native-build.log" >&2
fi
# As many native runs as browsers for the WebAssembly figures (bench/web/figures.mjs): a
# memory-bound row's cost moves with where a process's pages fall.
native_reports=()
if [ -x "$native/tobimeku_bench" ]; then
  note "running the native blends ($native/tobimeku_bench), three times"
  for run in 1 2 3; do
    "$native/tobimeku_bench" --benchmark_filter='^BM_(GfxMemcpy|CopyFaded|CopyBlended|CopyBlendedMmx)(/|$)' \
      --benchmark_out="$work/native-$run.json" --benchmark_out_format=json >/dev/null 2>"$work/native.log" ||
      { cat "$work/native.log" >&2; exit 1; }
    native_reports+=("$work/native-$run.json")
  done
  rows=sse2
  grep -qw avx2 /proc/cpuinfo && rows=avx2
  type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$native/CMakeCache.txt")
  echo "native: $native/tobimeku_bench (${type:-RelWithDebInfo}), rows: $rows (the best this processor runs)"
else
  note "no native tobimeku_bench (Google Benchmark missing?): WebAssembly figures only"
fi
type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")
echo "WebAssembly: $build/bench-web/tobimeku_web_blend_bench (${type:-RelWithDebInfo}," \
  "emscripten $(emcc --version | sed -n '1s/.*) \([0-9.]*\).*/\1/p'))"
node "$figures" blends "$build/bench-web" "${native_reports[@]}"

# --- Transitions --------------------------------------------------------------------------

section "transitions and the presents on the page's clock, against their design"
node "$figures" transitions "$build/bench-web"

# --- At rest ------------------------------------------------------------------------------

section "wake-ups at rest"
node "$figures" rest "$site" "$seconds"

# --- Screenshots --------------------------------------------------------------------------

section "screenshots"
node "$figures" shots "$site" "$shots"

# --- Against the figures before -----------------------------------------------------------

section "each figure beside the one measured before"
node "$figures" summary "$TOBIMEKU_FIGURES_SUMMARY"
