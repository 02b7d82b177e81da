#!/usr/bin/env bash
# Figures of the browser build, for a closing note: the site's size compressed, its
# start-up in headless Chromium against the scenes' own timing, the blends' cost in
# WebAssembly against the native one, the page's wake-ups at rest, and a screenshot of
# every stage. Not a test: the figures depend on the machine, and the script fails only
# when the site does not work.
#
#   bench/web_figures.sh [--runs N] [--seconds N] [--shots folder] [--native folder] [build folder]
#     build folder  the browser build holding site/ (default build-web; scripts/build-web.sh)
#     --runs        start-ups timed, the median is shown (default 5)
#     --seconds     length of the at-rest window (default 10)
#     --shots       where the screenshots go (default /tmp/tobimeku-web-shots)
#     --native      the native build whose tobimeku_bench gives the native blends, run as
#                   it is (default build; built with scripts/build.sh when it has none)
#
# What is measured, and how:
#   size          gzip -9 of every file of the site, summed (what a host compressing its
#                 answers sends), the font's share (its bytes inside tobimeku.data), the
#                 zip of scripts/package-web.sh when there is one; against the 6 MB promised
#   start-up      on the page's clock from the navigation's start (a fresh profile each
#                 run): the first animation frame whose canvas is white at five points, and
#                 the last change of the title's fade-in (the felt at four points)
#   blends        tobimeku_web_blend_bench (bench/web/blend_bench.cpp, built in the build
#                 folder with -DTOBIMEKU_WEB_BENCH=ON) in a page of its own, against the
#                 native tobimeku_bench's ratio_to_memcpy of the same blends
#   at rest       callbacks of the page's scheduler (timeouts, intervals, animation frames,
#                 messages) counted by wrappers installed before the page's scripts, and
#                 the renderer's time from the DevTools protocol (Performance.getMetrics,
#                 SystemInfo.getProcessInfo)
# Needs scripts/install-deps.sh web (emscripten, Chromium, puppeteer-core).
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

for file in index.html tobimeku.js tobimeku.wasm tobimeku.data; do
  [ -f "$site/$file" ] || { echo "$site has no $file: build the site with scripts/build-web.sh $build" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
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
  done < <(find "$site/$entry" -type f | LC_ALL=C sort)
  size_row "$entry$([ -d "$site/$entry" ] && echo /)" "$raw" "$packed"
  total_raw=$((total_raw + raw))
  total_gz=$((total_gz + packed))
done < <(cd "$site" && find . -mindepth 1 -maxdepth 1 -printf '%P\n' | LC_ALL=C sort)
size_row "the site" "$total_raw" "$total_gz"

# The font's bytes inside tobimeku.data, where the loader (tobimeku.js) says they lie.
font_range=$(grep -o '"filename":"/fonts/ipag.ttf","start":[0-9]*,"end":[0-9]*' "$site/tobimeku.js" |
  sed 's/.*"start":\([0-9]*\),"end":\([0-9]*\)/\1 \2/' || true)
[ -n "$font_range" ] || { echo "tobimeku.js does not place /fonts/ipag.ttf in tobimeku.data" >&2; exit 1; }
read -r font_start font_end <<<"$font_range"
font_raw=$((font_end - font_start))
font_gz=$(dd if="$site/tobimeku.data" iflag=skip_bytes,count_bytes skip="$font_start" count="$font_raw" \
  status=none | gzip -9 | wc -c)
size_row "  of which the font (in .data)" "$font_raw" "$font_gz"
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

# --- Blends -------------------------------------------------------------------------------

section "blends: WebAssembly against native"
note "building the blends' benchmark for the browser in $build"
cmake -DTOBIMEKU_WEB_BENCH=ON "$build" >/dev/null
cmake --build "$build" --target tobimeku_web_blend_bench >"$work/bench-build.log" 2>&1 ||
  { cat "$work/bench-build.log" >&2; exit 1; }
native_json="$work/native.json"
if [ ! -x "$native/tobimeku_bench" ]; then
  note "building the native benchmarks in $native"
  "$root/scripts/build.sh" "$native" >&2
fi
if [ -x "$native/tobimeku_bench" ]; then
  note "running the native blends ($native/tobimeku_bench)"
  "$native/tobimeku_bench" --benchmark_filter='^BM_(GfxMemcpy|CopyFaded|CopyBlended|CopyBlendedMmx)(/|$)' \
    --benchmark_out="$native_json" --benchmark_out_format=json >/dev/null 2>"$work/native.log" ||
    { cat "$work/native.log" >&2; exit 1; }
  rows=sse2
  grep -qw avx2 /proc/cpuinfo && rows=avx2
  type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$native/CMakeCache.txt")
  echo "native: $native/tobimeku_bench (${type:-RelWithDebInfo}), rows: $rows (the best this processor runs)"
else
  note "no native tobimeku_bench (Google Benchmark missing?): WebAssembly figures only"
  native_json=-
fi
type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")
echo "WebAssembly: $build/bench-web/tobimeku_web_blend_bench (${type:-RelWithDebInfo}," \
  "emscripten $(emcc --version | sed -n '1s/.*) \([0-9.]*\).*/\1/p'))"
node "$figures" blends "$build/bench-web" "$native_json"

# --- At rest ------------------------------------------------------------------------------

section "wake-ups at rest"
node "$figures" rest "$site" "$seconds"

# --- Screenshots --------------------------------------------------------------------------

section "screenshots"
node "$figures" shots "$site" "$shots"
