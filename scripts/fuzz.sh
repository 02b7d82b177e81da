#!/usr/bin/env bash
# Builds every fuzz target (fuzz/*_fuzz.cpp) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a while starting from its committed
# seeds in fuzz/corpus/<target>/. New inputs go to a scratch folder, so the committed
# seeds stay as they are; a crash leaves its input in build-fuzz/artifacts/. Prints one
# line "fuzz <target>: passed" (or FAILED) per target and fails when one failed.
#   scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
build="$root/build-fuzz"

targets=()
for source in "$root"/fuzz/*_fuzz.cpp; do
  targets+=("$(basename "$source" .cpp)")
done

cmake -S "$root" -B "$build" -G Ninja -DTOBIMEKU_FUZZ=ON -DTOBIMEKU_BENCH=OFF \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

mkdir -p "$build/artifacts"
failed=0
for target in "${targets[@]}"; do
  seeds="$root/fuzz/corpus/$target"
  mkdir -p "$seeds"
  scratch="$(mktemp -d)"
  echo "== $target for ${seconds}s"
  # The loaders refuse pictures beyond their size bound (48 MiB of pixels, 192 MiB for the
  # JPEG decoder) before allocating, so no single allocation may come near the malloc limit:
  # an input that makes one is a finding, as is one that grows the process past the
  # default resident limit. The decoders' warnings about the broken inputs they are fed
  # would fill the log: the target's own standard error is closed (-close_fd_mask=2; the
  # fuzzer's and the sanitizers' reports still come through), and the fuzzer's line per new
  # input is left out; its start, its end and its statistics remain.
  status=0
  ASAN_OPTIONS=detect_leaks=1 "$build/$target" -max_total_time="$seconds" \
    -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=60 -close_fd_mask=2 \
    -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 \
    "$scratch" "$seeds" 2> >(grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)' >&2) || status=$?
  rm -rf "$scratch"
  if [ "$status" -eq 0 ]; then
    echo "fuzz $target: passed"
  else
    echo "fuzz $target: FAILED (exit $status)"
    failed=1
  fi
done
exit "$failed"
