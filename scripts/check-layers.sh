#!/usr/bin/env bash
# Keeps the source folders a ladder: every #include "…" points to the file's own folder or
# to a lower floor, never up and never sideways to another folder of the same floor.
# Tests, benchmarks and fuzz targets stand outside the ladder and may include anything.
#   scripts/check-layers.sh    prints each include that breaks the ladder as file:line
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# The floors from the ground up; folders on one line share a floor and know nothing of
# each other.
floors=(
  "base"
  "platform"
  "gfx"
  "timing"
  "effects"
  "ranking widgets cards"
  "game"
  "scenes"
  "app"
)

declare -A floor_of
folders=()
for index in "${!floors[@]}"; do
  for folder in ${floors[$index]}; do
    floor_of[$folder]=$index
    folders+=("$folder")
  done
done

broken=0
while IFS= read -r file; do
  own_folder="${file%%/*}"
  own_floor="${floor_of[$own_folder]}"
  while IFS=: read -r line included; do
    target_folder="${included%%/*}"
    if [ "$target_folder" = "$included" ] || [ -z "${floor_of[$target_folder]+set}" ]; then
      echo "$file:$line: includes \"$included\", which lies in no folder of the ladder" >&2
      broken=1
    elif [ "$target_folder" != "$own_folder" ] &&
      [ "${floor_of[$target_folder]}" -ge "$own_floor" ]; then
      if [ "${floor_of[$target_folder]}" -eq "$own_floor" ]; then
        why="a folder of its own floor"
      else
        why="a higher floor"
      fi
      echo "$file:$line: $own_folder/ includes \"$included\" from $why ($target_folder/)" >&2
      broken=1
    fi
  done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$file" |
    sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/')
done < <(git ls-files -- "${folders[@]/%//*.h}" "${folders[@]/%//*.cpp}")

if [ "$broken" -ne 0 ]; then
  echo "check-layers: includes break the ladder of folders (see scripts/check-layers.sh)" >&2
  exit 1
fi
echo "check-layers: every include points down the ladder"
