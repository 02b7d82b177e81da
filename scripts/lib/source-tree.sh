# shellcheck shell=bash disable=SC2154  # root: the caller's
# A copy of the source tree at $root, as a package or a second build is made from:
# the files git tracks, with the changes not yet committed and new files not ignored;
# outside a git checkout, the whole tree but its build folders. Sourced, not run:
#
#   . "$root/scripts/lib/source-tree.sh"
#   copy_source_tree <folder>      (made, or emptied first)
copy_source_tree() {
  local folder="$1"
  rm -rf "$folder"
  mkdir -p "$folder"
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$root" && git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
      tar --null -T - -cf -) | tar -xf - -C "$folder"
  else
    (cd "$root" && tar --exclude='./build*' -cf - .) | tar -xf - -C "$folder"
  fi
}
