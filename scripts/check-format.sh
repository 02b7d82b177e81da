#!/usr/bin/env bash
# Checks that every C++ source and header follows the repository's .clang-format; names
# each file that would change and fails when there is one. To format a file in place:
# clang-format -i <file>.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
unformatted=()
for file in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    unformatted+=("$file")
  fi
done
if [ "${#unformatted[@]}" -gt 0 ]; then
  printf 'not formatted: %s\n' "${unformatted[@]}" >&2
  echo "${#unformatted[@]} of ${#files[@]} files need clang-format" >&2
  exit 1
fi
echo "formatting: ${#files[@]} files follow .clang-format"
