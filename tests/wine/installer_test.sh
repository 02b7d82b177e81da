#!/usr/bin/env bash
# The release of the build as a player gets it, under Wine and Xvfb:
#   1. The portable zip: the game, its artwork, the read-me as every Notepad reads it
#      (UTF-8 with a byte-order mark, Windows line ends), the licences, and notices that
#      name every library linked in at the version its headers carry, with its licence.
#   2. The installer, run silently (/S) by the user: the program folder in
#      %LOCALAPPDATA%\Programs\tobimeku holds the zip's files; its .exe carries the version
#      resource Explorer's Details tab reads; the Start menu shortcut トビメク points at it
#      with its icon, and opened as the Start menu opens it, it shows the title; the Apps
#      & features entry holds its values.
#   3. The quiet uninstall that entry names: the program folder, the shortcut and the
#      entry gone, the ranking the player keeps in %APPDATA%\tobimeku untouched.
#
#   installer_test.sh <tobimeku.exe> <source folder> <wine prefix>
#
# The installer and the zip are those of the build (cmake/windows-release.cmake). A
# screenshot of the title stays in <build>/wine-screens/installer.
set -euo pipefail
binary="$1"
source_dir="$2"
prefix="$3"
source "$source_dir/tests/display/display_common.sh"
source "$source_dir/tests/wine/wine_display_common.sh"
build="$(dirname "$binary")"
setup="$build/tobimeku-setup-x64.exe"
archive="$build/tobimeku-windows-x64.zip"
screens="$build/wine-screens/installer"
mkdir -p "$screens"
rm -f "$screens"/*.png
version=$(sed -n 's/^project(tobimeku VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
deps=$(sed -n 's/^TOBIMEKU_WINDOWS_DEPS:[A-Z]*=//p' "$build/CMakeCache.txt")
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\tobimeku'

work=$(mktemp -d)
# Wine mirrors Start menu shortcuts into the Linux desktop's menu: here into a folder of
# the test's own.
export XDG_DATA_HOME="$work/xdg-data" XDG_CONFIG_HOME="$work/xdg-config"
wine_in_prefix() { bash "$source_dir/tests/wine/wine_run.sh" "$prefix" "$@"; }
windows_to_unix() { WINEPREFIX="$prefix" winepath -u "$1" 2>/dev/null; }

# The player's ranking folder is kept aside and put back whatever happens: the test puts
# a ranking of its own there.
ranking_aside=""
restore_ranking() {
  [ -n "${ranking_folder:-}" ] || return 0
  rm -rf "$ranking_folder"
  [ -z "$ranking_aside" ] || mv "$ranking_aside" "$ranking_folder"
}
trap 'wine_cleanup; restore_ranking' EXIT
stop_wine
start_display

# --- 1. The zip -------------------------------------------------------------------------
release_files=(tobimeku.exe readme-ja.txt LICENSE.txt LICENSE-ART.txt THIRD-PARTY-NOTICES.txt)
for file in "$source_dir"/res/*.grk; do release_files+=("res/$(basename "$file")"); done
listing=$(unzip -Z1 "$archive") || fail "no readable $archive"
for file in "${release_files[@]}"; do
  grep -qx "tobimeku/$file" <<<"$listing" || fail "the zip lacks tobimeku/$file"
done
for file in readme-ja.txt THIRD-PARTY-NOTICES.txt; do
  [ "$(unzip -p "$archive" "tobimeku/$file" | head -c 3 | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
    fail "$file has no UTF-8 byte-order mark"
  [ "$(unzip -p "$archive" "tobimeku/$file" | grep -c $'\r$')" = "$(unzip -p "$archive" "tobimeku/$file" |
    wc -l)" ] || fail "$file has lines without CR LF"
done

# Each library, by the version its own headers (what was compiled in) carry, and a line of
# its licence's text.
notices=$(unzip -p "$archive" tobimeku/THIRD-PARTY-NOTICES.txt | tr -d '\r')
png_version=$(sed -n 's/^#define PNG_LIBPNG_VER_STRING "\(.*\)"/\1/p' "$deps/include/libpng16/png.h")
jpeg_version=$(sed -n 's/^Version: //p' "$deps/lib/pkgconfig/libjpeg.pc")
zlib_version=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' /usr/x86_64-w64-mingw32/include/zlib.h)
freetype_version=$(awk '/^#define FREETYPE_(MAJOR|MINOR|PATCH) / { v[$2] = $3 }
  END { print v["FREETYPE_MAJOR"] "." v["FREETYPE_MINOR"] "." v["FREETYPE_PATCH"] }' \
  "$deps/include/freetype2/freetype/freetype.h")
while IFS='|' read -r library text; do
  grep -qF "$library" <<<"$notices" || fail "the notices do not name $library"
  grep -qF "$text" <<<"$notices" || fail "the notices lack \"$text\" ($library)"
done <<EOF
libpng $png_version|PNG Reference Library License version 2
zlib $zlib_version|Jean-loup Gailly and Mark Adler
libjpeg-turbo $jpeg_version|The Independent JPEG Group's JPEG software
FreeType $freetype_version|The FreeType Project LICENSE
FreeType $freetype_version|Portions of this software are copyright © 20
MinGW-w64 runtime|mingw-w64-libraries/winpthreads/*
EOF
echo "zip: ${#release_files[@]} files, read-me and notices for Notepad, the licences of every library"

# --- 2. The silent install ----------------------------------------------------------------
IFS=$'\n' read -r -d '' local_appdata appdata < <(wine_in_prefix cmd /c 'echo %LOCALAPPDATA%&echo %APPDATA%' |
  tr -d '\r'; printf '\0') || true
[ -n "$local_appdata" ] && [ -n "$appdata" ] || fail "Wine named no %LOCALAPPDATA% or %APPDATA%"
install_folder="$local_appdata\\Programs\\tobimeku"
installed=$(windows_to_unix "$install_folder")
ranking_folder=$(windows_to_unix "$appdata\\tobimeku")
windows_shortcut="$appdata\\Microsoft\\Windows\\Start Menu\\Programs\\トビメク.lnk"
shortcut=$(windows_to_unix "$windows_shortcut")

# A ranking the player already has, from an earlier copy of the game.
if [ -e "$ranking_folder" ]; then
  ranking_aside="$ranking_folder.aside-$$"
  mv "$ranking_folder" "$ranking_aside"
fi
mkdir -p "$ranking_folder"
cp "$source_dir/tests/ranking/golden/golden.rck" "$ranking_folder/record.rck"

wine_in_prefix "$setup" /S || fail "the silent install ended with status $?"
for file in "${release_files[@]}" uninstall.exe; do
  [ -f "$installed/$file" ] || fail "the install folder lacks $file"
done
unzip -p "$archive" tobimeku/tobimeku.exe | cmp -s - "$installed/tobimeku.exe" ||
  fail "the installed tobimeku.exe is not the zip's"

# The version resource, read as Explorer reads it: the string table the translation entry
# names.
version_info=$(python3 - "$installed/tobimeku.exe" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
start = data.find("VS_VERSION_INFO\0".encode("utf-16-le")) - 6
if start < 0:
    sys.exit("no version resource")
def walk(at, stop, path):
    while at < stop:
        length, value_length, kind = struct.unpack_from("<HHH", data, at)
        end = at + 6
        while data[end:end + 2] != b"\0\0":
            end += 2
        key = data[at + 6:end].decode("utf-16-le")
        value_at = (end + 2 + 3) & ~3
        value = data[value_at:value_at + (value_length * 2 if kind == 1 else value_length)]
        if key == "VS_VERSION_INFO":
            ms, ls = struct.unpack_from("<II", value, 8)
            print("FILEVERSION=%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF))
        elif key == "Translation":
            print("Translation=%04X%04X" % struct.unpack_from("<HH", value))
        elif path.count("/") == 3:
            print("%s/%s=%s" % (path.split("/")[3], key, value.decode("utf-16-le").rstrip("\0")))
        walk((value_at + len(value) + 3) & ~3, at + length, path + "/" + key)
        at = (at + length + 3) & ~3
walk(start, start + struct.unpack_from("<H", data, start)[0], "")
EOF
) || fail "tobimeku.exe has no readable version resource"
table=$(sed -n 's/^Translation=//p' <<<"$version_info")
[ -n "$table" ] || fail "the version resource names no translation"
version_value() { sed -n "s|^$table/$1=||p" <<<"$version_info"; }
while IFS='=' read -r key expected; do
  actual=$(version_value "$key")
  if [ "$expected" = "*" ]; then
    [ -n "$actual" ] || fail "the version resource has no $key"
  else
    [ "$actual" = "$expected" ] || fail "version resource $key: \"$actual\", not \"$expected\""
  fi
done <<EOF
ProductName=トビメク
FileVersion=$version
ProductVersion=$version
OriginalFilename=tobimeku.exe
FileDescription=*
LegalCopyright=*
CompanyName=*
EOF
grep -qx "FILEVERSION=$version.0" <<<"$version_info" || fail "the numeric file version is not $version.0"
echo "installed in $install_folder; version resource: $(version_value ProductName) $(version_value FileVersion)"

# The shortcut: its target and its icon are the installed program; opened as the Start
# menu opens it (ShellExecute), the game starts and shows its title.
[ -f "$shortcut" ] || fail "no Start menu shortcut トビメク.lnk"
link=$(python3 - "$shortcut" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
flags = struct.unpack_from("<I", data, 0x14)[0]
at = 0x4C
if flags & 0x1:  # an item id list
    at += 2 + struct.unpack_from("<H", data, at)[0]
if flags & 0x2:  # the link info: the target's local path
    size, header, info_flags, volume, base = struct.unpack_from("<IIIII", data, at)
    if info_flags & 1:
        print("target=" + data[at + base:data.index(b"\0", at + base)].decode("latin-1"))
    at += size
for bit, name in ((0x4, "name"), (0x8, "relative"), (0x10, "folder"), (0x20, "arguments"), (0x40, "icon")):
    if flags & bit:
        count = struct.unpack_from("<H", data, at)[0]
        width = 2 if flags & 0x80 else 1
        text = data[at + 2:at + 2 + count * width]
        text = text.decode("utf-16-le") if width == 2 else text.decode("latin-1")
        print(name + "=" + text.rstrip("\0"))
        at += 2 + count * width
EOF
)
lower() { tr 'A-Z' 'a-z' <<<"$1"; }
for field in target icon; do
  [ "$(lower "$(sed -n "s/^$field=//p" <<<"$link")")" = "$(lower "$install_folder\\tobimeku.exe")" ] ||
    fail "the shortcut's $field is not the installed tobimeku.exe: $(tr '\n' ' ' <<<"$link")"
done
LC_ALL=C.UTF-8 wine_in_prefix start "$windows_shortcut" ||
  fail "the shortcut could not be opened"
for _ in $(seq 12); do
  window=$(wait_for_window "トビメク") && break
done
[ -n "$window" ] || fail "the game's window never appeared from the shortcut"
WAIT_TRIES=100 wait_until width_is 640 || fail "window size $(window_size), not 640 wide"
menu_height=$(menu_rows 480)
WAIT_TRIES=300 wait_until green_dominates 20 460 || fail "the title never came"
import -window root "$screens/title.png"
stop_wine
echo "the shortcut started the installed game: title shown"

# The Apps & features entry.
wine_in_prefix reg export "$uninstall_key" "$(sed 's|/|\\|g' <<<"Z:$work/entry.reg")" /y >/dev/null 2>&1 ||
  fail "no Apps & features entry $uninstall_key"
entry=$(iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r' |
  sed -n 's/^"\([^"]*\)"=\(.*\)$/\1=\2/p' | sed 's/^\([^=]*\)="\(.*\)"$/\1=\2/; s/\\\(.\)/\1/g')
entry_value() { sed -n "s/^$1=//p" <<<"$entry"; }
while IFS='=' read -r name expected; do
  [ "$(entry_value "$name")" = "$expected" ] ||
    fail "Apps & features $name: \"$(entry_value "$name")\", not \"$expected\""
done <<EOF
DisplayName=トビメク
DisplayVersion=$version
DisplayIcon=$install_folder\\tobimeku.exe,0
UninstallString="$install_folder\\uninstall.exe"
QuietUninstallString="$install_folder\\uninstall.exe" /S
NoModify=dword:00000001
NoRepair=dword:00000001
EOF
[ -n "$(entry_value Publisher)" ] || fail "Apps & features has no Publisher"
size_kib=$(find "$installed" -type f -printf '%s\n' | awk '{ sum += $1 } END { print int(sum / 1024) }')
estimated=$((16#$(entry_value EstimatedSize | sed -n 's/^dword://p')))
[ "$estimated" -ge $((size_kib * 95 / 100)) ] && [ "$estimated" -le $((size_kib * 105 / 100 + 1)) ] ||
  fail "Apps & features EstimatedSize $estimated KiB; the folder holds $size_kib KiB"
echo "Apps & features: $(entry_value DisplayName) $(entry_value DisplayVersion), $estimated KiB"

# --- 3. The quiet uninstall -----------------------------------------------------------------
# The uninstaller runs on from a copy of itself, so its end is the folder's going.
uninstaller=$(entry_value QuietUninstallString | sed -n 's/^"\(.*\)" \/S$/\1/p')
wine_in_prefix "$uninstaller" /S || fail "the quiet uninstall ended with status $?"
WAIT_TRIES=600 wait_until eval '[ ! -e "$installed" ]' || fail "the program folder stayed: $(ls "$installed")"
[ ! -e "$shortcut" ] || fail "the Start menu shortcut stayed"
! wine_in_prefix reg query "$uninstall_key" >/dev/null 2>&1 || fail "the Apps & features entry stayed"
cmp -s "$source_dir/tests/ranking/golden/golden.rck" "$ranking_folder/record.rck" ||
  fail "the uninstall did not keep the ranking in %APPDATA%\\tobimeku"
echo "uninstalled: folder, shortcut and entry gone, the ranking kept"
echo "installer test passed"
