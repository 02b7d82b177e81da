#!/usr/bin/env bash
# tofu_boxes.py on screenshots of Wine's menus and message boxes: once with the Japanese
# drawn as boxes (a menu bar, a question with its buttons), once in real glyphs, among
# them the one-stroke square ロ (プログラム) and underscores. It must find every box and
# nothing else.
#
#   tofu_boxes_test.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
failed=0
# screenshot | the boxes in it (one per Japanese character when the font lacked them)
while read -r shot boxes; do
  found=$(convert "$here/$shot" -colorspace gray -depth 8 pgm:- | python3 "$here/tofu_boxes.py" | wc -l)
  [ "$found" -eq "$boxes" ] || { echo "FAIL: $found boxes in $shot, not $boxes" >&2; failed=1; }
done <<'END'
menu_bar_boxes.png 6
continue_question_boxes.png 15
menu_bar.png 0
startup_error.png 0
END
[ "$failed" -eq 0 ] && echo "tofu boxes test passed"
exit "$failed"
