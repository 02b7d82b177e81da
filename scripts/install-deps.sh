#!/usr/bin/env bash
# Installs the Debian packages the project needs, and only those missing.
#   scripts/install-deps.sh play   what building and running the game needs
#   scripts/install-deps.sh test   everything: also tests, benchmarks, sanitizer traces,
#                                  packaging checks and re-rendering the artwork (default)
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
  # checking the installed desktop entry, metadata, package and formatting
  desktop-file-utils appstream lintian clang-format
  # the whole-program benchmark's start-up probe reads the X server directly
  libx11-dev
  # re-rendering the artwork
  librsvg2-bin libjpeg-turbo-progs python3 fonts-mplus fonts-rocknroll
)

case "$mode" in
  play) packages=("${play_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 [play|test]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

sudo_prefix=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing packages; as root run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  sudo_prefix=(sudo)
fi

echo "Installing: ${missing[*]}"
"${sudo_prefix[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_prefix[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
