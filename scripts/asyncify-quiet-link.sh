#!/usr/bin/env bash
# Runs the browser game's link (cmake/web-targets.cmake) without the optimiser's word on each
# pattern of the Asyncify remove list that found no function: the list names every function
# of the libraries (scripts/asyncify-library-list.sh), and the link keeps only the ones the
# game calls, so a thousand such lines would bury whatever else the link says.
#   scripts/asyncify-quiet-link.sh <link command>...
set -uo pipefail
"$@" 2> >(grep -v '^warning: Asyncify removelist contained a non-matching pattern: ' >&2)
status=$?
wait
exit "$status"
