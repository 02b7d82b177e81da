#!/usr/bin/env bash
# Installs the Debian packages the project needs, and only those missing.
#   scripts/install-deps.sh play     what building and running the game needs
#   scripts/install-deps.sh test     everything for Linux: also tests, benchmarks, sanitizer
#                                    traces, packaging checks and re-rendering the artwork
#                                    (default)
#   scripts/install-deps.sh windows  all of test, and the Windows cross build, its tests
#                                    under Wine, its release archive and its installer;
#                                    enables source packages for the machine's own apt
#                                    sources, since the Windows libraries are built from
#                                    Debian's sources (build-windows-deps.sh)
#   scripts/install-deps.sh web      all of test, and the browser build: emscripten, the
#                                    libraries built with it from Debian's sources
#                                    (build-web-deps.sh, so source packages are enabled as
#                                    for windows), node for the tests compiled to
#                                    WebAssembly, Chromium, npm and nginx for the site's
#                                    tests, and the node packages (the tests' drivers, the
#                                    site's minifier, Lighthouse for the figures)
# Runs apt through sudo when not root.
set -euo pipefail

mode="${1:-test}"

play_packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config
  # libraries the game links
  libpng-dev libjpeg-dev libfreetype-dev libfontconfig-dev libgtk-3-dev
  # the icons of the message boxes (warning, question, information)
  adwaita-icon-theme
  # the Japanese gothic face the game draws its text with
  fonts-ipafont-gothic
)

test_packages=(
  # the second compiler, its sanitizer and fuzzer runtimes, readable sanitizer traces
  clang libclang-rt-14-dev llvm
  # tests, display tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  xvfb xdotool x11-utils imagemagick dbus-daemon
  # checking the installed desktop entry (and starting the game from it, as a menu does),
  # metadata, package and formatting
  desktop-file-utils libglib2.0-bin appstream lintian clang-format
  # the Debian source package (debian/) and its build on a fresh system
  # (check-source-package.sh), and explaining a difference between two builds
  # that should be the same (scripts/check-reproducible.sh)
  debhelper diffoscope debootstrap
  # the whole-program benchmark's start-up probe reads the X server directly
  libx11-dev
  # re-rendering the artwork
  librsvg2-bin libjpeg-turbo-progs zopfli pngquant python3 fonts-mplus fonts-rocknroll
)

windows_packages=(
  # the cross toolchain (posix threads: std::thread and std::mutex) and its zlib
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev
  # fetching and building the other libraries from Debian's source packages
  dpkg-dev autoconf automake libtool make
  # running the Windows binaries here, and packing the release archive and the installer
  wine wine64 zip nsis
  # pasting a Japanese name into the game under Wine, which cannot type one
  xclip
  # the locale sources localedef makes the Japanese and German locales from, under which
  # Wine runs the game with code pages 932 and 1252 (tests/wine/folder_names_test.sh)
  locales
)

web_packages=(
  # the WebAssembly toolchain, whose own tools run on node
  emscripten nodejs
  # fetching zlib, libpng, libjpeg-turbo and FreeType from Debian's source packages and
  # building them with it (zlib with its own Makefile)
  dpkg-dev make
  # cutting the game's own characters from the gothic for the site's first download
  python3-fonttools
  # the browsers the site's tests drive (Chromium, Firefox, and WebKitGTK's MiniBrowser,
  # which WebKitWebDriver starts under Xvfb), and npm, which brings the pinned drivers
  chromium firefox-esr webkit2gtk-driver npm
  # the host the site's tests serve it from, with the shipped configuration
  nginx
)

case "$mode" in
  play) packages=("${play_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  windows) packages=("${play_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}") ;;
  web) packages=("${play_packages[@]}" "${test_packages[@]}" "${web_packages[@]}") ;;
  *)
    echo "usage: $0 [play|test|windows|web]" >&2
    exit 2
    ;;
esac

# Sets sudo_prefix for commands that need root; when they cannot get it (no sudo, or a
# sudo that refuses this user or gets no password), prints the hint $1 and fails.
need_root() {
  sudo_prefix=()
  if [ "$(id -u)" -ne 0 ]; then
    # sudo asks for a password here when it needs one, and remembers it for the next calls.
    if ! command -v sudo >/dev/null || ! sudo true; then
      echo "$1" >&2
      exit 1
    fi
    sudo_prefix=(sudo)
  fi
}

# apt-get waiting up to ten minutes for another apt or dpkg (an update the desktop runs on
# its own) to let go of dpkg's lock, rather than failing at once. (sudo drops the caller's
# environment, so the front end is named on the far side of it.)
apt_get() {
  "${sudo_prefix[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
}

# apt-get update, which takes the lock of the package lists without waiting for it: while
# another apt holds that lock, the update is tried again, for up to ten minutes.
update_lists() {
  local errors status waited=0
  errors=$(mktemp)
  while true; do
    status=0
    apt_get update -qq 2>"$errors" || status=$?
    if [ "$status" -eq 0 ] || ! grep -q 'lists/lock' "$errors" || [ "$waited" -ge 600 ]; then
      cat "$errors" >&2
      rm -f "$errors"
      return "$status"
    fi
    [ "$waited" -gt 0 ] || echo "Waiting for another apt to finish with the package lists" >&2
    sleep 5
    waited=$((waited + 5))
  done
}

# Source packages from the same archive the machine installs from: every deb822 stanza
# that offers binaries also offers sources, and every one-line "deb" entry gets its
# "deb-src" twin. Nothing is changed when sources are already enabled.
enable_source_packages() {
  local changed=0 file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    if grep -Eq '^Types:.*\bdeb\b' "$file" && ! grep -Eq '^Types:.*deb-src' "$file"; then
      need_root "Source packages are off; as root add deb-src to $file"
      "${sudo_prefix[@]}" sed -i -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb deb-src/' "$file"
      changed=1
    fi
  done
  local list=/etc/apt/sources.list twin=/etc/apt/sources.list.d/tobimeku-deb-src.list
  if [ -f "$list" ] && grep -Eq '^deb[[:space:]]' "$list" && ! grep -Eq '^deb-src[[:space:]]' "$list" &&
    [ ! -f "$twin" ]; then
    need_root "Source packages are off; as root add deb-src lines beside $list"
    sed -n -E 's/^deb([[:space:]])/deb-src\1/p' "$list" | "${sudo_prefix[@]}" tee "$twin" >/dev/null
    changed=1
  fi
  if [ "$changed" -eq 1 ] || ! apt-cache showsrc libpng1.6 >/dev/null 2>&1; then
    need_root "Source package lists are missing; as root run: apt-get update"
    update_lists
  fi
}

# What an installed package provides counts as installed too: a node from another archive
# that brings its own npm must not be swapped for Debian's node to get Debian's npm.
provided=" $(dpkg-query -W -f='${db:Status-Abbrev}|${Provides}\n' 2>/dev/null |
  awk -F'|' '$1 ~ /^ii/ { print $2 }' | sed -E 's/ *\([^)]*\)//g; s/,/ /g' | tr -s ' \n' ' ') "

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' &&
    [[ "$provided" != *" $package "* ]]; then
    missing+=("$package")
  fi
done

if [ "$mode" = windows ] || [ "$mode" = web ]; then
  enable_source_packages
fi

if [ "${#missing[@]}" -gt 0 ]; then
  need_root "Missing packages; as root run: apt-get install ${missing[*]}"
  echo "Installing: ${missing[*]}"
  update_lists
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The node packages, each folder's at the versions its package-lock.json pins, installed
# when the lock file is newer than what its node_modules holds: the browser tests' drivers
# and axe-core, the minifier of the site's scripts (scripts/version-site.py), and
# Lighthouse for the browser's figures (bench/web_figures.sh).
if [ "$mode" = web ]; then
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  for folder in tests/web scripts/minify bench/web; do
    if [ ! -f "$root/$folder/node_modules/.package-lock.json" ] ||
      [ "$root/$folder/package-lock.json" -nt "$root/$folder/node_modules/.package-lock.json" ]; then
      echo "Installing the node packages of $folder"
      npm ci --prefix "$root/$folder" --ignore-scripts --no-audit --no-fund --loglevel=error
    fi
  done
fi
