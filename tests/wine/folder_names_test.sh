#!/usr/bin/env bash
# The real tobimeku.exe under Wine and Xvfb in folders named outside the ANSI code page,
# started from C:\ (another folder than its own, as a shortcut or a command prompt would
# start it), under the Western code page (1252, a German locale) and the Japanese one (932):
# each time the title shows, not the start-up error, and the menu bar and the quit
# question show their Japanese in real glyphs, not boxes (Wine resets the dialog font's
# substitute whenever the code page changes); the game menu's quit answered Yes ends
# it with 0; record.rck is then where the game works and nowhere else on drive C:, and no
# other folder has appeared there (a path read in the wrong code page makes a copy of the
# game's folder under a garbled name). The same game in %LOCALAPPDATA%\Programs, where the
# installer puts it, works in the player's own %APPDATA%\tobimeku, made when missing.
#
#   folder_names_test.sh <tobimeku.exe> <source folder> <wine prefix>
#
# Wine takes its code pages from the Unix locale (LC_ALL). The two locales are made once
# with localedef into <build>/wine-locales (LOCPATH), so none needs installing for the
# whole system. Screenshots of each title, its menu bar and the quit question stay in
# <build>/wine-screens/folder-names.
set -euo pipefail
binary="$1"
source_dir="$2"
prefix="$3"
source "$source_dir/tests/display/display_common.sh"
source "$source_dir/tests/wine/wine_display_common.sh"
build="$(dirname "$binary")"
screens="$build/wine-screens/folder-names"
locales="$build/wine-locales"
mkdir -p "$screens" "$locales"
rm -f "$screens"/*.png
drive_c="$prefix/drive_c"

wine_in_prefix() { bash "$source_dir/tests/wine/wine_run.sh" "$prefix" "$@"; }
# A Windows path on drive C: as the Linux path Wine keeps it at.
unix_of() {
  local path="${1#[Cc]:\\}"
  echo "$drive_c/${path//\\//}"
}

# What the game may find of the player's own (a ranking in %APPDATA%\tobimeku, an
# installed game) is kept aside and put back, whatever happens; the folders the test makes
# go.
declare -A aside=()
made=()
restore() {
  local folder
  for folder in "${made[@]}"; do rm -rf "$folder"; done
  for folder in "${!aside[@]}"; do
    rm -rf "$folder"
    mv "${aside[$folder]}" "$folder"
  done
}
keep_aside() {
  [ -e "$1" ] || return 0
  aside[$1]="$1.aside-$$"
  mv "$1" "${aside[$1]}"
}
trap 'wine_cleanup; restore' EXIT
stop_wine
start_display

for locale in ja_JP de_DE; do
  [ -f "$locales/$locale.UTF-8/LC_CTYPE" ] || localedef -i "$locale" -f UTF-8 "$locales/$locale.UTF-8" ||
    [ -f "$locales/$locale.UTF-8/LC_CTYPE" ] || fail "localedef could not make $locale.UTF-8"
done
export LOCPATH="$locales"

# Asked first: a prefix still to be made is made in the locale the tests run in.
IFS=$'\n' read -r -d '' local_appdata appdata < <(wine_in_prefix cmd /c 'echo %LOCALAPPDATA%&echo %APPDATA%' |
  tr -d '\r'; printf '\0') || true
[ -n "$local_appdata" ] && [ -n "$appdata" ] || fail "Wine named no %LOCALAPPDATA% or %APPDATA%"
stop_wine

# The ANSI code page each locale gives Wine, as Wine records it for programs to read.
for expected in "ja_JP.UTF-8 932" "de_DE.UTF-8 1252"; do
  read -r locale page <<<"$expected"
  stop_wine
  said=$(LC_ALL="$locale" wine_in_prefix reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' \
    /v ACP | tr -d '\r' | sed -n 's/^ *ACP *REG_SZ *//p')
  [ "$said" = "$page" ] || fail "Wine under $locale took code page \"$said\", not $page"
done
stop_wine

ranking_folder=$(unix_of "$appdata\\tobimeku")
keep_aside "$ranking_folder"
keep_aside "$(unix_of "$local_appdata\\Programs\\tobimeku")"

# Every folder on drive C: but Wine's own, and every record file there.
folders_on_c() { find "$drive_c" -path "$drive_c/windows" -prune -o -type d -print | sort; }
rankings_on_c() { find "$drive_c" -name 'record.rck*' | sort; }

# The start-up error ends the test at once, whatever was awaited.
no_startup_error() {
  [ -z "$(xdotool search --name '^トビメク- 起動エラー$' 2>/dev/null)" ] ||
    fail "the start-up error showed instead of the title"
}
shown_at_640() { no_startup_error && width_is 640; }
title_shown() { no_startup_error && green_dominates 20 460; }

# locale | the game's folder | where it keeps its ranking: beside the .exe, or the
# player's folder
cases="ja_JP.UTF-8|C:\\ゲーム\\tobimeku|beside
ja_JP.UTF-8|C:\\Spiele\\Äpfel\\tobimeku|beside
de_DE.UTF-8|C:\\ゲーム\\tobimeku|beside
de_DE.UTF-8|C:\\Spiele\\Äpfel\\tobimeku|beside
ja_JP.UTF-8|$local_appdata\\Programs\\tobimeku|player"
number=0
# The cases come on their own descriptor: Wine and the tools read standard input.
while IFS='|' read -r -u 3 locale windows_folder keeps; do
  number=$((number + 1))
  echo "--- $locale, $windows_folder"
  folder=$(unix_of "$windows_folder")
  top=$(unix_of "$(cut -d'\' -f1-2 <<<"$windows_folder")")
  [ "$keeps" = player ] && top="$folder"
  rm -rf "$top"
  made+=("$top")
  mkdir -p "$folder/res"
  cp "$source_dir"/res/*.grk "$folder/res/"
  cp "$binary" "$folder/tobimeku.exe"
  rm -rf "$ranking_folder"
  before=$(folders_on_c)

  (cd "$drive_c" && LC_ALL="$locale" exec bash "$source_dir/tests/wine/wine_run.sh" "$prefix" \
    "$windows_folder\\tobimeku.exe") &
  game_pid=$!
  wait_for_game_window
  WAIT_TRIES=100 wait_until shown_at_640 || fail "window size $(window_size), not 640 wide"
  menu_height=$(menu_rows 480)
  WAIT_TRIES=300 wait_until title_shown || fail "the title never came"
  sleep 1
  import -window root "$screens/$number-title.png"
  menu_bar_shot "$number-menu_bar"

  menu_item g q
  question=$(wait_for_box "トビメク") || fail "the game menu's quit did not ask"
  box_shot "$question" "$number-quit_question"
  answer_box "$question" Return
  expect_clean_exit "Yes"
  stop_wine

  if [ "$keeps" = beside ]; then expected="$folder/record.rck"; else expected="$ranking_folder/record.rck"; fi
  [ -s "$expected" ] || fail "no record.rck in $(dirname "$expected"); on C: there are: $(rankings_on_c)"
  [ "$(rankings_on_c)" = "$expected" ] || fail "record files on C: other than $expected: $(rankings_on_c)"
  new_folders=$(comm -13 <(echo "$before") <(folders_on_c))
  if [ "$keeps" = beside ]; then expected_new=""; else expected_new="$ranking_folder"; fi
  [ "$new_folders" = "$expected_new" ] || fail "new folders on C: \"$new_folders\", not \"$expected_new\""
  echo "title shown, the ranking kept in $(dirname "$expected")"
  rm -rf "$top" "$ranking_folder"
done 3<<<"$cases"
echo "folder names test passed"
