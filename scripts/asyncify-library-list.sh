#!/usr/bin/env bash
# Writes the Asyncify remove list of the browser build (cmake/web-targets.cmake): every
# function the given static libraries define, one a line, each as a pattern that also takes
# the copies the optimiser makes of it ("name.1"). A pattern that finds nothing is passed
# over quietly, where an exact name the link dropped would be warned of.
#   scripts/asyncify-library-list.sh <nm> <output> <library.a>...
set -euo pipefail
nm="$1"
output="$2"
shift 2
"$nm" --defined-only "$@" | awk 'NF == 3 && $2 ~ /^[Tt]$/ { print $3 "*" }' | LC_ALL=C sort -u >"$output.tmp"
[ -s "$output.tmp" ] || { echo "no functions found in $*" >&2; rm -f "$output.tmp"; exit 1; }
mv "$output.tmp" "$output"
