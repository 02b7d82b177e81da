#!/usr/bin/env bash
# Builds every fuzz target (fuzz/*_fuzz.cpp) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a while starting from its committed
# seeds in fuzz/corpus/<target>/. New inputs go to a scratch folder, so the committed
# seeds stay as they are; a crash leaves its input in build-fuzz/artifacts/.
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
for target in "${targets[@]}"; do
  seeds="$root/fuzz/corpus/$target"
  mkdir -p "$seeds"
  scratch="$(mktemp -d)"
  echo "== $target for ${seconds}s"
  # The loaders refuse pictures beyond their size bound (48 MiB of pixels, 192 MiB for the
  # JPEG decoder) before allocating, so no single allocation may come near the malloc limit:
  # an input that makes one is a finding, as is one that grows the process past the
  # default resident limit.
  ASAN_OPTIONS=detect_leaks=1 "$build/$target" -max_total_time="$seconds" \
    -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=60 \
    -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 \
    "$scratch" "$seeds" 2> >(grep -v -e '^Premature end of JPEG' -e '^Corrupt JPEG data' >&2)
  rm -rf "$scratch"
done
