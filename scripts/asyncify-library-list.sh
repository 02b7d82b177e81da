#!/usr/bin/env bash
# Writes the Asyncify remove list of the browser build (cmake/web-targets.cmake): every
# function the given static libraries define, one a line, each as a pattern that also takes
# the copies the optimiser makes of it ("name.1"), but for the C library's calls that sync
# a file to its storage, which reach the runtime's fd_sync, a call that may suspend. Names
# of three letters at most (the C library's R and S) are taken exactly: the module's names
# are demangled, and "S*" would take the game's own Surface::..., "R*" RankingTable::Save.
#   scripts/asyncify-library-list.sh <nm> <output> <library.a>...
set -euo pipefail
nm="$1"
output="$2"
shift 2
"$nm" --defined-only "$@" |
  awk 'NF == 3 && $2 ~ /^[Tt]$/ && $3 !~ /^(fsync|fdatasync|sync|syncfs|msync|__syscall_msync|__wasi_fd_sync)$/ { print $3 (length($3) > 3 ? "*" : "") }' |
  LC_ALL=C sort -u >"$output.tmp"
[ -s "$output.tmp" ] || { echo "no functions found in $*" >&2; rm -f "$output.tmp"; exit 1; }
mv "$output.tmp" "$output"
